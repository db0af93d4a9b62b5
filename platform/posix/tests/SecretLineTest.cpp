/*
 * Runs readSecretLine against pipes and against a pseudo-terminal. In the pipe tests the whole
 * input is written and its writing end closed before the call, so one thread is enough and the
 * call meets an end of file after the last byte. In the terminal test the call has to wait for
 * typing, so it runs on a second thread while the test plays the user on the master side.
 */
#include "platform/posix/SecretLine.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/PollUntil.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/posix/tests/TestPipe.h"

namespace tw {
namespace secret_line_test {

// The two texts differ so that a failing case shows which of the failures was reported.
constexpr SecretLineTexts kTexts { "nothing read", "UTF-16 input" };

struct PipedCase {
    const char* name;
    // A std::string, as the UTF-16 cases hold a zero byte at which a plain C string would end.
    std::string input;
    bool ok;
    std::string expected; // the secret, or the failure's text
};

class SecretLineFromPipe : public ::testing::TestWithParam<PipedCase> { };

// Off a terminal the line is read as it comes, and no prompt is written.
TEST_P(SecretLineFromPipe, ReadsOneLine)
{
    const PipedCase& c = GetParam();
    posix_tests::TestPipe input;
    posix_tests::TestPipe prompt;
    ASSERT_TRUE(writeAll(input.writing.get(), c.input));
    // The end of file is what ends "s3cret" without a line end and what makes the empty input a
    // failure; with this end open the call would wait for more.
    input.writing.reset();

    const Result<std::string> read = readSecretLine(input.reading.get(), prompt.writing.get(), "Key: ", kTexts);

    ASSERT_EQ(read.isOk(), c.ok);
    EXPECT_EQ(c.ok ? read.value() : read.status().message(), c.expected);
    // With the last writing end closed, the read below returns 0 at once if nothing was written;
    // left open, it would block.
    prompt.writing.reset();
    char byte = 0;
    EXPECT_EQ(::read(prompt.reading.get(), &byte, 1), 0) << "a prompt was written off a terminal";
}

// The UTF-16 inputs give their length, 4, so that the zero byte counts as input. In
// "\xEF\xBB\xBFkey" the last escape ends before the "k", which is no hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, SecretLineFromPipe,
    ::testing::Values(PipedCase { "Plain", "s3cret\n", true, "s3cret" },
        PipedCase { "CrLf", "s3cret\r\n", true, "s3cret" }, PipedCase { "NoLineEnd", "s3cret", true, "s3cret" },
        PipedCase { "EmptyLine", "\n", true, "" }, PipedCase { "InnerBlanksKept", " a b \n", true, " a b " },
        PipedCase { "Utf8MarkDropped", "\xEF\xBB\xBFkey\n", true, "key" },
        PipedCase { "OnlyTheFirstLine", "first\nsecond\n", true, "first" },
        PipedCase { "NothingAtAll", "", false, "nothing read" },
        PipedCase { "Utf16LittleEndian", std::string("\xFF\xFEk\0", 4), false, "UTF-16 input" },
        PipedCase { "Utf16BigEndian", std::string("\xFE\xFF\0k", 4), false, "UTF-16 input" }),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes after the line stay in the input for whoever reads it next.
TEST(SecretLineTest, LeavesWhatFollowsTheLine)
{
    posix_tests::TestPipe input;
    ASSERT_TRUE(writeAll(input.writing.get(), "key\nrest"));
    input.writing.reset();
    ASSERT_TRUE(readSecretLine(input.reading.get(), -1, "", kTexts).isOk());
    char rest[8] = {};
    // Of the 8 bytes "key\nrest" the call may take 4. A read ahead would take the others out of
    // the pipe, where nothing can put them back.
    EXPECT_EQ(::read(input.reading.get(), rest, sizeof rest), 4);
    EXPECT_EQ(std::string(rest), "rest");
}

// Reads from the terminal's other side what arrives within a few seconds,
// until `until` has arrived.
std::string readUntil(int master, const std::string& until)
{
    std::string got;
    // One deadline covers all rounds, so bytes that trickle in do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The whole text so far is searched, so an `until` split over two reads is found. On a timeout
    // the text comes back without it, and the caller's checks notice.
    while (got.find(until) == std::string::npos && pollUntil(master, POLLIN, deadline) > 0) {
        char chunk[64];
        const ssize_t count = ::read(master, chunk, sizeof chunk);
        if (count <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(count));
    }
    return got;
}

// On a terminal the prompt is shown, the typed secret is not echoed, and the
// terminal's settings are as they were afterwards.
TEST(SecretLineTest, TerminalShowsThePromptAndNotTheSecret)
{
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(master.isValid());
    // The other side can be opened only after grantpt and unlockpt. O_NOCTTY keeps it from
    // becoming the test's controlling terminal.
    ASSERT_EQ(::grantpt(master.get()), 0);
    ASSERT_EQ(::unlockpt(master.get()), 0);
    UniqueFd terminal(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal.isValid());
    termios before {};
    ASSERT_EQ(::tcgetattr(terminal.get(), &before), 0);
    // Were echo off from the start, the check that the secret is not echoed would prove nothing.
    ASSERT_NE(before.c_lflag & ECHO, 0u);

    Result<std::string> read = Status::error("not run");
    std::thread reader([&] { read = readSecretLine(terminal.get(), terminal.get(), "Key: ", kTexts); });
    // Typing waits for the prompt: letters sent before it could meet a terminal that still echoes.
    const std::string prompt = readUntil(master.get(), "Key: ");
    ASSERT_TRUE(writeAll(master.get(), "s3cret\n"));
    reader.join();
    // Read after the join, when the call is over, so this holds what the terminal showed after the
    // prompt, up to a line end.
    const std::string after = readUntil(master.get(), "\n");

    EXPECT_EQ(prompt, "Key: ");
    ASSERT_TRUE(read.isOk()) << read.status().message();
    EXPECT_EQ(read.value(), "s3cret");
    EXPECT_EQ(after.find("s3cret"), std::string::npos) << after;
    EXPECT_NE(after.find('\n'), std::string::npos) << "the line end was not shown";
    termios now {};
    ASSERT_EQ(::tcgetattr(terminal.get(), &now), 0);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
}

} // namespace secret_line_test
} // namespace tw
