/*
 * Loads the built library at run time and calls DefragCount through a function pointer, as an
 * outside program would. Test files get a known number of extents by writing single blocks with
 * holes between them. Where the file system has no extent maps the counting test is skipped, while
 * the failure tests for a missing file and a FIFO run regardless.
 */
#include "agentlibs/defrag/QuenraDefrag.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/posix/UniqueFd.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

namespace quenra_defrag_test {

using Count = int (*)(const char*, char*);

class QuenraDefragTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so `count` is not called
        // while it is null.
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        count = m_library.entry<Count>("DefragCount");
        ASSERT_NE(count, nullptr);
    }

    // A file of `blocks` blocks of 4 KiB, each written on its own with a hole
    // of one block before it, so that no two can share an extent.
    std::string sparseFile(const std::string& name, int blocks)
    {
        const std::string path = m_folder.file(name);
        const tw::UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        EXPECT_TRUE(file.isValid());
        const std::vector<char> block(4096, 'x');
        // Block i goes to offset (2 * i + 1) * 4096: blocks 0, 1 and 2 land at 4096, 12288 and
        // 20480, leaving holes at 0, 8192 and 16384.
        for (int i = 0; i < blocks; ++i)
            EXPECT_EQ(pwrite(file.get(), block.data(), block.size(), (2 * i + 1) * 4096L), 4096);
        return path;
    }

    // Skips where the file system keeps no extent map.
    bool countable(const std::string& path)
    {
        char error[1024] = "";
        testing::internal::CaptureStdout();
        const int extents = count(path.c_str(), error);
        const std::string printed = testing::internal::GetCapturedStdout();
        // The text is printed only for a refused extent request. Another failure, such as a file
        // that cannot be opened, therefore returns true here and fails the test instead of
        // skipping it.
        return extents >= 0 || printed != "Enumerate file clusters: ";
    }

    tw::testsupport::TempFolder m_folder { "tw-defrag" };
    // Must live as long as `count` is used, since the pointer leads into the loaded library.
    const tw::testsupport::SharedLibrary m_library { QUENRA_DEFRAG_LIBRARY };
    Count count = nullptr;
};

TEST_F(QuenraDefragTest, CountsExtentsOverSeveralRequests)
{
    const std::string one = sparseFile("one", 1);
    if (!countable(one))
        GTEST_SKIP() << "the file system of " << m_folder.path() << " refuses FIEMAP";
    // The library asks for 256 extents at a time: 256 just fills one request, and 300 needs a
    // second one for the remaining 44.
    for (const int blocks : { 1, 256, 300 }) {
        const std::string path = sparseFile("file" + std::to_string(blocks), blocks);
        char error[1024] = "old";
        EXPECT_EQ(count(path.c_str(), error), blocks);
        EXPECT_EQ(std::string(error), "The operation completed successfully.");
    }
    char error[1024] = "";
    // With no block written the file has no data, so the very first request maps nothing and the
    // count stays 0.
    const std::string empty = sparseFile("empty", 0);
    EXPECT_EQ(count(empty.c_str(), error), 0);
}

TEST_F(QuenraDefragTest, AMissingFileFailsQuietly)
{
    char error[1024] = "old";
    testing::internal::CaptureStdout();
    EXPECT_EQ(count(m_folder.file("missing").c_str(), error), -1);
    // The open fails before any extent request is made, so nothing may reach standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::string(error), "The system cannot find the file specified.");
}

TEST_F(QuenraDefragTest, AFifoFailsWithoutWaitingForAWriter)
{
    const tw::testsupport::WriterlessFifo fifo(m_folder.file("pipe"));
    ASSERT_TRUE(fifo.made());
    // Starts at a value other than -1, so the check below proves that the call set it.
    int extents = 0;
    char error[1024] = "";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fifo.ReturnsUnaided([&] { extents = count(fifo.path().c_str(), error); }, std::chrono::seconds(5)));
    // Ends the capture and drops the text that a refused extent request prints; this test does not
    // compare it.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(extents, -1);
    EXPECT_NE(std::string(error), "");
}

} // namespace quenra_defrag_test
