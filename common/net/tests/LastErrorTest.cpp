/*
 * Checks how an error code becomes text in two revisions, CLastError for the console and
 * CServerLastError for the server, and how that text reaches a log or a trace. A code is looked up
 * in the system's messages or in a MessageTable given by the caller, with "Unknown error N" as the
 * last resort. Objects built without a code take the thread's last error, which the tests share,
 * so those that set it put it back to 0.
 */
#include "common/net/LastError.h"

#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/MessageTable.h"
#include "platform/winerror/WinErrorCodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tw::text {
namespace last_error_test {

using winerror::MessageTable;

struct TextCase {
    std::uint32_t code;
    const char* console;
    const char* server;
};

TEST(LastErrorTest, TextsOfBothRevisions)
{
    // The console revision drops inserts it has no value for, so "%1 is not" becomes " is not"
    // with its leading blank; the server revision keeps the markers. 10054 has a text in the
    // console revision alone, 10059 in neither.
    const TextCase cases[] = {
        { winerror::ERROR_FILE_NOT_FOUND, "The system cannot find the file specified. ",
            "The system cannot find the file specified. " },
        { 0, "The operation completed successfully. ", "The operation completed successfully. " },
        { winerror::ERROR_BAD_EXE_FORMAT, " is not a valid Win32 application. ",
            "%1 is not a valid Win32 application. " },
        { winerror::ERROR_WRONG_DISK,
            "The wrong diskette is in the drive. Insert  (Volume Serial Number: ) into drive . ",
            "The wrong diskette is in the drive. Insert %2 (Volume Serial Number: %3) into drive %1. " },
        { 10054, "Connection reset by peer.", "Unknown error 10054" },
        { 10059, "Unknown error 10059", "Unknown error 10059" },
        { 0xDEADBEEF, "Unknown error 3735928559", "Unknown error 3735928559" },
        { winerror::HresultFromWin32(winerror::ERROR_ACCESS_DENIED), "Access is denied. ", "Access is denied. " },
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(CLastError(c.code).GetText(), c.console) << c.code;
        EXPECT_EQ(CServerLastError(c.code).GetText(), c.server) << c.code;
        // The code is kept as given: the HRESULT built from ERROR_ACCESS_DENIED finds that error's
        // text, yet GetCode still returns the whole HRESULT.
        EXPECT_EQ(CLastError(c.code).GetCode(), c.code);
    }
}

TEST(LastErrorTest, ConsoleRevisionFillsInserts)
{
    const CLastError error(winerror::ERROR_BAD_EXE_FORMAT, { "/bin/tool", "", "", "", "" });
    EXPECT_EQ(error.GetText(), "/bin/tool is not a valid Win32 application. ");
}

TEST(LastErrorTest, LineEndPairsBecomeOneBlank)
{
    // Both "\r\n" and "\n\r" turn into one blank, while a lone "\r" or "\n" stays. The pair at the
    // end leaves a trailing blank, which is not trimmed.
    const MessageTable module { { 1, "a\r\nb\n\rc\rd\ne\r\n" }, { 2, "%1 stays" } };
    EXPECT_EQ(CLastError(module, 1).GetText(), "a b c\rd\ne ");
    // Unlike the system's texts, a text from a caller's table keeps its marker in the console
    // revision.
    EXPECT_EQ(CLastError(module, 2).GetText(), "%1 stays");
    EXPECT_EQ(CServerLastError(module, 1).GetText(), "a b c\rd\ne ");
    EXPECT_EQ(CLastError(module, 3).GetText(), "Unknown error 3");
    EXPECT_EQ(CLastError(module, 1).GetModule(), &module);
}

TEST(LastErrorTest, TextLongerThanTheBufferCountsAsNoText)
{
    // 510 characters is the longest text that fits. One more is not cut short but treated as
    // missing, so the fallback text appears.
    const MessageTable module { { 1, std::string(510, 'x') }, { 2, std::string(511, 'x') } };
    EXPECT_EQ(CLastError(module, 1).GetText(), std::string(510, 'x'));
    EXPECT_EQ(CLastError(module, 2).GetText(), "Unknown error 2");
}

TEST(LastErrorTest, TakesTheThreadsLastErrorAndClears)
{
    winerror::SetLastErrorFromErrno(EACCES);
    CLastError error;
    EXPECT_EQ(error.GetCode(), winerror::ERROR_ACCESS_DENIED);
    EXPECT_EQ(error.GetText(), "Access is denied. ");
    // Reading the thread's error does not use it up: the second object, of the other revision,
    // still finds the same code.
    EXPECT_EQ(CServerLastError().GetCode(), winerror::ERROR_ACCESS_DENIED);
    error.Clear();
    EXPECT_EQ(error.GetCode(), 0u);
    EXPECT_EQ(error.GetModule(), nullptr);
    // A cleared object has no text at all, although looking up code 0 gives "The operation
    // completed successfully. ".
    EXPECT_EQ(error.GetText(), "");
    winerror::SetLastError(0);
}

// Keeps the calls of both methods in one list, so a test can check their order as well as their
// content.
class RecordingLog : public ErrorLogWriter {
public:
    struct Entry {
        std::string title;
        std::vector<std::string> lines;
        int entryCode;
        int statusCode;
    };
    void LogMessage(std::string_view title, int entryCode, int statusCode) override
    {
        // The empty list of lines marks an entry as coming from LogMessage.
        entries.push_back({ std::string(title), {}, entryCode, statusCode });
    }
    void LogLines(std::string_view title, const std::vector<std::string>& lines, int entryCode, int statusCode) override
    {
        entries.push_back({ std::string(title), lines, entryCode, statusCode });
    }
    std::vector<Entry> entries;
};

TEST(LastErrorTest, LogWritesToTheErrorsTab)
{
    const CLastError error(winerror::ERROR_FILE_NOT_FOUND);
    RecordingLog errorsOnly;
    // With 2 as the third argument one entry is written: the caller's text, then the error's own
    // text.
    error.Log("Open", "Cannot open x", 2, errorsOnly);
    ASSERT_EQ(errorsOnly.entries.size(), 1u);
    EXPECT_EQ(errorsOnly.entries[0].entryCode, 2);
    EXPECT_EQ(errorsOnly.entries[0].statusCode, 1);
    EXPECT_EQ(errorsOnly.entries[0].lines, (std::vector<std::string> { "Cannot open x", error.GetText() }));

    RecordingLog alarmsToo;
    // With 1 a bare title entry with code 1 comes first, and the entry with code 2 still follows
    // it.
    error.Log("Open", "Cannot open x", 1, alarmsToo);
    ASSERT_EQ(alarmsToo.entries.size(), 2u);
    EXPECT_EQ(alarmsToo.entries[0].title, "Open");
    EXPECT_TRUE(alarmsToo.entries[0].lines.empty());
    EXPECT_EQ(alarmsToo.entries[0].entryCode, 1);
    EXPECT_EQ(alarmsToo.entries[0].statusCode, 1);
    EXPECT_EQ(alarmsToo.entries[1].entryCode, 2);
}

TEST(LastErrorTest, TracedFormWritesFiveLines)
{
    winerror::SetLastError(winerror::ERROR_ACCESS_DENIED);
    std::vector<std::string> lines;
    // The view is copied into a string because it need not outlive the call. The vector is
    // captured by reference and must outlive both traced objects.
    const auto trace = [&lines](std::string_view line) { lines.emplace_back(line); };
    const CTracedLastError traced("", trace);
    EXPECT_EQ(traced.GetCaller(), "<unknown>");
    EXPECT_EQ(lines,
        (std::vector<std::string> { "CLastError()", "  Called from ..: <unknown>", "  Error code ...: 5",
            "  Error text ...: Access is denied. ", "" }));
    winerror::SetLastError(winerror::ERROR_BAD_EXE_FORMAT);
    // The next object writes to the same vector through the same callback; without the clear,
    // lines[1] would still be the first object's line.
    lines.clear();
    const CTracedLastError named("ReadFile", trace);
    EXPECT_EQ(lines[1], "  Called from ..: ReadFile");
    // The traced form keeps the insert marker, as the server revision does.
    EXPECT_EQ(lines[3], "  Error text ...: %1 is not a valid Win32 application. ");
    winerror::SetLastError(0);
}

} // namespace last_error_test
} // namespace tw::text
