/*
 * Drives the reading functions over pipes that deliver in pieces and over small files. The
 * readFull forms return a count, which is short when the input ends first; the readExactly forms
 * turn that same end into a failure with EIO; readWhole reads to the end into a container. The At
 * forms take an offset and leave the descriptor's position alone. Pipe tests start a writer thread
 * and join it before the pipe goes away.
 */
#include "platform/posix/ReadAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/posix/tests/TestPipe.h"
#include "testing/TempFolder.h"

namespace tw {
namespace read_all_test {

using Pipe = posix_tests::TestPipe;

// Writes `bytes` into the pipe in pieces of `piece` bytes with a pause after
// each, so the reader meets short reads, then closes the writing end.
std::thread writeInPieces(Pipe& pipe, std::string bytes, std::size_t piece)
{
    // The bytes move into the thread, but the pipe is held by reference: it must outlive the
    // thread, so callers join first.
    return std::thread([&pipe, bytes = std::move(bytes), piece] {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            // substr shortens the last piece: 1004 bytes in pieces of 7 make 143 full ones and one
            // of 3.
            writeAll(pipe.writing.get(), std::string_view(bytes).substr(at, piece));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The end of input reaches the reader only once the writing end is closed; without this,
        // readWhole would wait for ever.
        pipe.writing.reset();
    });
}

std::string sample(std::size_t size)
{
    // The repeating alphabet makes most lost or misplaced pieces show in a comparison, which equal
    // bytes would hide.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

TEST(ReadAllTest, ShortPipeReadsAddUpToTheLengthAsked)
{
    Pipe pipe;
    ASSERT_TRUE(pipe.reading.isValid());
    const std::string bytes = sample(1000);
    std::thread writer = writeInPieces(pipe, bytes + "rest", 7);
    // 600 is no multiple of 7, so this read ends inside a piece. It must leave the rest of that
    // piece in the pipe, or the 404 bytes asked for next would not all arrive.
    std::string first(600, '\0');
    EXPECT_TRUE(readExactly(pipe.reading.get(), first.data(), first.size()));
    std::string second(404, '\0');
    EXPECT_EQ(readFull(pipe.reading.get(), second.data(), second.size()), 404);
    writer.join();
    EXPECT_EQ(first + second, bytes + "rest");
}

TEST(ReadAllTest, TheInputEndingFirstIsAShortCountOrAnEioFailure)
{
    testsupport::TempFolder folder;
    folder.write("ten", "0123456789");
    const UniqueFd file(::open(folder.file("ten").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file.isValid());

    char buffer[32] = {};
    // Ten bytes less the offset of 4 leave 6, though the buffer has room for 32.
    EXPECT_EQ(readFullAt(file.get(), buffer, sizeof buffer, 4), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    errno = 0;
    EXPECT_FALSE(readExactlyAt(file.get(), buffer, 11, 0));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(readExactlyAt(file.get(), buffer, 3, 7));
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(readFullAt(file.get(), buffer, sizeof buffer, 50), 0) << "an offset beyond the end";

    // The positional reads left the position at the start.
    EXPECT_EQ(readFull(file.get(), buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    errno = 0;
    // Four of the ten bytes are consumed, so 6 remain where 7 are asked.
    EXPECT_FALSE(readExactly(file.get(), buffer, 7));
    EXPECT_EQ(errno, EIO);
    // The failed call has still consumed those 6 bytes, so the position is now at the end.
    EXPECT_EQ(readFull(file.get(), buffer, sizeof buffer), 0);
    EXPECT_TRUE(readExactly(file.get(), buffer, 0)) << "nothing asked";
}

TEST(ReadAllTest, AFailedReadLeavesItsErrno)
{
    testsupport::TempFolder folder;
    folder.write("data", "some bytes");
    struct Case {
        const char* what;
        std::string path;
        int flags;
        int error;
    };
    // Both opens succeed and only the read fails, so the errno checked is the read's own.
    const Case cases[] = {
        { "a descriptor open for writing only", folder.file("data"), O_WRONLY, EBADF },
        { "a folder", folder.path().string(), O_RDONLY, EISDIR },
    };
    for (const Case& item : cases) {
        const UniqueFd fd(::open(item.path.c_str(), item.flags | O_CLOEXEC));
        ASSERT_TRUE(fd.isValid()) << item.what;
        char buffer[8];
        errno = 0;
        EXPECT_EQ(readFull(fd.get(), buffer, sizeof buffer), -1) << item.what;
        EXPECT_EQ(errno, item.error) << item.what;
        errno = 0;
        EXPECT_FALSE(readExactlyAt(fd.get(), buffer, sizeof buffer, 0)) << item.what;
        EXPECT_EQ(errno, item.error) << item.what;
        // Old content must be gone after a failure too, so that a caller cannot take it for what
        // was read.
        std::string whole = "old";
        errno = 0;
        EXPECT_FALSE(readWhole(fd.get(), whole)) << item.what;
        EXPECT_EQ(errno, item.error) << item.what;
        EXPECT_TRUE(whole.empty()) << item.what;
    }
}

TEST(ReadAllTest, ReadWholeTakesEverythingWhateverSizeWasExpected)
{
    // More than one step of the growing buffer, through a pipe in pieces.
    const std::string bytes = sample(300'000);
    // The expected size is only a hint: none, too small, exact and too large must all give the
    // same bytes.
    for (const std::size_t expected : { std::size_t(0), std::size_t(10), bytes.size(), std::size_t(1'000'000) }) {
        Pipe pipe;
        ASSERT_TRUE(pipe.reading.isValid());
        std::thread writer = writeInPieces(pipe, bytes, 50'000);
        // The three bytes already there must be replaced, not added to.
        std::vector<std::uint8_t> received { 1, 2, 3 };
        EXPECT_TRUE(readWhole(pipe.reading.get(), received, expected)) << expected;
        writer.join();
        EXPECT_EQ(std::string(received.begin(), received.end()), bytes) << expected;
    }

    testsupport::TempFolder folder;
    folder.write("empty", "");
    const UniqueFd empty(::open(folder.file("empty").c_str(), O_RDONLY | O_CLOEXEC));
    std::string nothing = "old";
    EXPECT_TRUE(readWhole(empty.get(), nothing));
    EXPECT_TRUE(nothing.empty());
}

} // namespace read_all_test
} // namespace tw
