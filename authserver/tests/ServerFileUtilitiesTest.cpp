#include "authserver/ServerFileUtilities.h"

#include "testing/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tw::authserver {
namespace server_file_utilities_test {

using testsupport::TempFolder;
using Lines = std::vector<std::string>;

class ServerFileUtilitiesTest : public ::testing::Test {
protected:
    Lines read(const std::string& content)
    {
        m_folder.write("area/file.txt", content);
        Lines lines;
        std::string error;
        std::uint32_t cause = 99;
        EXPECT_TRUE(m_files.ReadAsciiFile("file.txt", "area", lines, error, cause));
        EXPECT_EQ(cause, 0u);
        return lines;
    }

    TempFolder m_folder;
    ServerFileUtilities m_files { m_folder.path().string() + "/" };
};

TEST(PlainPathPartTest, RefusesNamesThatLeaveTheirFolder)
{
    for (const char* name : { "", ".", "..", "a/b", "/etc/passwd", "..\\x", "a\\b" })
        EXPECT_FALSE(IsPlainPathPart(name)) << name;
    EXPECT_FALSE(IsPlainPathPart(std::string_view("a\0b", 3)));
    for (const char* name : { "User Accounts.txt", "..hidden", "a..b", "Émile" })
        EXPECT_TRUE(IsPlainPathPart(name)) << name;
}

TEST_F(ServerFileUtilitiesTest, WritesLinesJoinedByCrLf)
{
    std::string error;
    ASSERT_TRUE(m_files.CreateAsciiFile("f.txt", "System", { "a", "b", "" }, error)) << error;
    EXPECT_EQ(m_folder.read("System/f.txt"), "a\r\nb\r\n");
    ASSERT_TRUE(m_files.CreateAsciiFile("empty.txt", "System", {}, error));
    EXPECT_EQ(m_folder.read("System/empty.txt"), "");
}

TEST_F(ServerFileUtilitiesTest, ReadsWhatItWrote)
{
    std::string error;
    ASSERT_TRUE(m_files.CreateAsciiFile("file.txt", "area", { "a", "b", "" }, error));
    Lines lines;
    std::uint32_t cause = 0;
    ASSERT_TRUE(m_files.ReadAsciiFile("file.txt", "area", lines, error, cause));
    EXPECT_EQ(lines, (Lines { "a", "b" }));
}

TEST_F(ServerFileUtilitiesTest, LineEnds)
{
    EXPECT_EQ(read("a\r\nb"), (Lines { "a", "b" }));
    EXPECT_EQ(read("a\nb\n"), (Lines { "a", "b" }));
    EXPECT_EQ(read("a\rb\r\n\r\nc"), (Lines { "a", "b", "", "c" }));
    EXPECT_EQ(read(""), Lines {});
}

TEST_F(ServerFileUtilitiesTest, LineAcrossTheReadBlockArrivesWhole)
{
    const std::string longLine(1 << 20, 'x');
    EXPECT_EQ(read("first\r\n" + longLine + "\r\nlast"), (Lines { "first", longLine, "last" }));
}

TEST_F(ServerFileUtilitiesTest, CrLfSplitAcrossTheReadBlockIsOneLineEnd)
{
    const std::string first((1 << 20) - 1, 'y');
    EXPECT_EQ(read(first + "\r\nz"), (Lines { first, "z" }));
}

TEST_F(ServerFileUtilitiesTest, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    EXPECT_EQ(read("caf\xE9\r\ncafé"), (Lines { "caf\xEF\xBF\xBD", "café" }));
}

TEST_F(ServerFileUtilitiesTest, MissingFileGivesCauseAndText)
{
    Lines lines { "stale" };
    std::string error;
    std::uint32_t cause = 0;
    EXPECT_FALSE(m_files.ReadAsciiFile("missing.txt", "area", lines, error, cause));
    EXPECT_EQ(cause, 2u);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(ServerFileUtilitiesTest, FailedWriteKeepsTheOldFile)
{
    std::string error;
    ASSERT_TRUE(m_files.CreateAsciiFile("keep.txt", "area", { "old" }, error));
    // A file-size limit makes the write itself fail, whoever runs the test.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const bool written = m_files.CreateAsciiFile("keep.txt", "area", { "a much longer new content" }, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m_folder.read("area/keep.txt"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path() / "area"), {}), 1);
}

} // namespace server_file_utilities_test
} // namespace tw::authserver
