/*
 * Opens a ServerLog in a temporary folder, prints through it and compares the file's whole content
 * or the captured standard output with what is expected. Each test gets a fixture of its own, so
 * no line or trace level carries over. The log is opened before anything is printed. The file is
 * read while the log is still open, so the tests also require a line to be in the file once the
 * print call returns.
 */
#include "authserver/ServerLog.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>

namespace tw::authserver {
namespace server_log_test {

using testsupport::TempFolder;

constexpr std::time_t kTime = 1360259603; // 2013-02-07 17:53:23 UTC

class ServerLogTest : public ::testing::Test {
protected:
    // Appending uses the full file name as given; a new file's name is built from the stem and the
    // extension with kTime between them.
    void open(bool console, bool logFile, bool append)
    {
        m_log.Open(console, logFile, append, m_folder.path().string(), "KOR Authorization Logfile.txt",
            "KOR Authorization Logfile", "txt", kTime);
    }

    // Declared before the log, so the log is destroyed first and the folder is removed after it.
    TempFolder m_folder;
    ServerLog m_log;
};

TEST_F(ServerLogTest, AppendWritesTheOneFile)
{
    open(false, true, true);
    m_log.Print("%s %d", "line", 1);
    EXPECT_EQ(m_log.FilePath(), m_folder.file("KOR Authorization Logfile.txt"));
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt"), "line 1\n");
}

TEST_F(ServerLogTest, NewFileIsNamedAfterTheTime)
{
    open(false, true, false);
    m_log.PrintText("x");
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile 2013-02-07 17-53-23.txt"), "x\n");
}

TEST_F(ServerLogTest, ConsoleOffStillWritesTheFile)
{
    open(false, true, true);
    ::testing::internal::CaptureStdout();
    m_log.PrintText("only in the file");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt"), "only in the file\n");
}

TEST_F(ServerLogTest, LogFileOffWritesNothingToDisk)
{
    open(true, false, true);
    ::testing::internal::CaptureStdout();
    m_log.PrintText("on the console");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "on the console\n");
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));
}

// The group named for the log reads it even when the server starts with a
// strict umask; others never do.
TEST_F(ServerLogTest, ANewFileIsGroupReadableWhateverTheUmask)
{
    // Mask 077 alone would cut 0640 down to 0600, and mask 0 takes nothing away, so the exact 0640
    // must come from the log itself.
    for (const mode_t mask : { mode_t(077), mode_t(027), mode_t(0) }) {
        // An existing file would keep its mode, so each round starts without one.
        std::filesystem::remove(m_folder.file("KOR Authorization Logfile.txt"));
        const mode_t previous = ::umask(mask);
        open(false, true, true);
        ::umask(previous);
        m_log.PrintText("x");
        struct stat facts { };
        ASSERT_EQ(::stat(m_folder.file("KOR Authorization Logfile.txt").c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 07777, mode_t(0640)) << std::oct << mask;
    }
}

TEST_F(ServerLogTest, UnopenableFileFallsBackToTheConsole)
{
    m_log.Open(false, true, true, m_folder.file("missing/folder"), "log.txt", "log", "txt", kTime);
    EXPECT_TRUE(m_log.ConsoleEnabled());
    EXPECT_FALSE(m_log.LogFileEnabled());
}

TEST_F(ServerLogTest, TraceLinesFollowTheLevel)
{
    open(false, true, true);
    m_log.Trace(1, "hidden at level 0");
    m_log.SetTraceLevel(4);
    m_log.Trace(4, "shown %u", 4u);
    m_log.Trace(9, "hidden at level 4");
    m_log.SetTraceLevel(9);
    // TraceText takes no format: the percent signs must come out unchanged.
    m_log.TraceText(9, "100% of %s");
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt"), "TRACE (4) : shown 4\nTRACE (9) : 100% of %s\n");
}

TEST_F(ServerLogTest, BlocksAndErrors)
{
    open(false, true, true);
    m_log.PrintBlock("Connection", { "From ...: 127.0.0.1" });
    m_log.PrintError("Title", { "first", "second" });
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt"),
        "Connection\n==========\nFrom ...: 127.0.0.1\n\nError: Title\n  first\n  second\n");
}

TEST_F(ServerLogTest, LongLinesAreCut)
{
    open(false, true, true);
    m_log.PrintText(std::string(ServerLog::kMaxLineBytes + 10, 'a'));
    // The ten bytes over the limit are dropped; the one extra byte is the line end.
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt").size(), ServerLog::kMaxLineBytes + 1);
}

// A cut keeps whole characters, and a run of bytes that are no UTF-8 (a name
// a peer sent) is cut at the limit, not back to its start.
TEST_F(ServerLogTest, LongLinesAreCutAtACharacterOrAtTheLimit)
{
    // Every character here is two bytes. With a limit of 5, for instance, byte 5 would be the
    // first half of the third character, so 4 bytes stay; the expected length of the limit less
    // one needs an odd limit.
    std::string accents;
    for (std::size_t i = 0; i < ServerLog::kMaxLineBytes; ++i)
        accents += "\xC3\xA9";
    const std::string stray = "a" + std::string(ServerLog::kMaxLineBytes + 10, '\x80');
    const std::pair<std::string, std::string> cases[] = {
        { accents, accents.substr(0, ServerLog::kMaxLineBytes - 1) },
        { stray, stray.substr(0, ServerLog::kMaxLineBytes) },
    };
    open(false, true, true);
    std::string expected;
    for (const auto& [line, written] : cases) {
        m_log.PrintText(line);
        expected += written + "\n";
    }
    EXPECT_EQ(m_folder.read("KOR Authorization Logfile.txt"), expected);
}

} // namespace server_log_test
} // namespace tw::authserver
