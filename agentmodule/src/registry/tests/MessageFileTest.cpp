/*
 * Checks how message files are parsed and loaded. Parsing is tested on strings in memory, once
 * with well-formed input and once with a table of damaged texts; loading is tested on files in a
 * temporary folder. A failure is told by the status code: ERROR_FILE_NOT_FOUND for a missing file,
 * ERROR_BAD_EXE_FORMAT for content or a kind of file that is refused.
 */
#include "agentmodule/src/registry/MessageFile.h"

#include <gtest/gtest.h>

#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

namespace tw::quenra::registry {
namespace message_file_test {

TEST(MessageFileTest, ReadsNumbersAndEscapedTexts)
{
    auto table = ParseMessageFile("TWMSG 1\r\n"
                                  "# a comment\n"
                                  "\n"
                                  "1 Disk\\r\\n\n"
                                  "0xC0000064 The file %1 could not be opened.\\r\\nTry again.\\r\\n\n"
                                  "7 tab\\there back\\\\slash\n"
                                  "8 \n"
                                  "4294967295 last");
    ASSERT_TRUE(table) << table.status().message();
    const std::pair<std::uint32_t, const char*> cases[] = {
        { 1, "Disk\r\n" },
        { 0xC0000064u, "The file %1 could not be opened.\r\nTry again.\r\n" },
        { 7, "tab\there back\\slash" },
        { 8, "" },
        { 0xFFFFFFFFu, "last" },
    };
    for (const auto& [code, text] : cases) {
        const std::string* found = table->Find(code);
        ASSERT_NE(found, nullptr) << code;
        EXPECT_EQ(*found, text) << code;
    }
    EXPECT_EQ(table->Find(2), nullptr);
}

TEST(MessageFileTest, RefusesMalformedFiles)
{
    // Among the rows, 4294967296 is one past the largest 32-bit number, and 0x1 repeats the number
    // 1 in another notation.
    const char* damaged[] = {
        "",
        "TWMSG 2\n1 a\n",
        "1 a\n",
        "TWMSG 1\n1a\n",
        "TWMSG 1\nx text\n",
        "TWMSG 1\n-1 text\n",
        "TWMSG 1\n4294967296 text\n",
        "TWMSG 1\n0x text\n",
        "TWMSG 1\n1 bad \\q escape\n",
        "TWMSG 1\n1 ends in \\\n",
        "TWMSG 1\n1 a\n0x1 b\n",
    };
    for (const char* text : damaged) {
        auto table = ParseMessageFile(text);
        ASSERT_FALSE(table) << text;
        EXPECT_EQ(table.status().code(), int(tw::winerror::ERROR_BAD_EXE_FORMAT)) << text;
    }
}

TEST(MessageFileTest, LoadsFilesAndNamesTheFailure)
{
    tw::testsupport::TempFolder folder;
    folder.write("events.msg", "TWMSG 1\n5 five\\r\\n\n");
    // This content has no TWMSG header line, so it is refused for its format although the file can
    // be read.
    folder.write("broken.msg", "MZ\x90\n");
    auto table = LoadMessageFile(folder.file("events.msg"));
    ASSERT_TRUE(table) << table.status().message();
    ASSERT_NE(table->Find(5), nullptr);
    EXPECT_EQ(*table->Find(5), "five\r\n");
    EXPECT_EQ(LoadMessageFile(folder.file("missing.msg")).status().code(), int(tw::winerror::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(LoadMessageFile(folder.file("broken.msg")).status().code(), int(tw::winerror::ERROR_BAD_EXE_FORMAT));
}

// A message file saved by an editor on another system: a UTF-8 byte-order
// mark, CR LF line ends, no line end after the last line.
TEST(MessageFileTest, AFileWithAByteOrderMarkAndCrLfLinesIsRead)
{
    tw::testsupport::TempFolder folder;
    // The blank line holds a lone CR once split at LF, and must still count as blank.
    folder.write("events.msg", "\xEF\xBB\xBFTWMSG 1\r\n# categories\r\n1 Disk\\r\\n\r\n\r\n5 five");
    auto table = LoadMessageFile(folder.file("events.msg"));
    ASSERT_TRUE(table) << table.status().message();
    ASSERT_NE(table->Find(1), nullptr);
    EXPECT_EQ(*table->Find(1), "Disk\r\n");
    ASSERT_NE(table->Find(5), nullptr);
    EXPECT_EQ(*table->Find(5), "five");
}

TEST(MessageFileTest, AFifoIsNoMessageFileAndIsRefusedWithoutWaitingForAWriter)
{
    tw::testsupport::TempFolder folder;
    const tw::testsupport::WriterlessFifo fifo(folder.file("events.msg"));
    ASSERT_TRUE(fifo.made());
    // Zero differs from the expected code, so a load that never ran cannot pass the last check.
    int code = 0;
    // An ordinary open of a FIFO for reading blocks until a writer appears. The load must come
    // back within five seconds with no writer there.
    EXPECT_TRUE(
        fifo.ReturnsUnaided([&] { code = LoadMessageFile(fifo.path()).status().code(); }, std::chrono::seconds(5)));
    EXPECT_EQ(code, int(tw::winerror::ERROR_BAD_EXE_FORMAT));
}

} // namespace message_file_test
} // namespace tw::quenra::registry
