#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/MessageFormatter.h"
#include "platform/winerror/MessageTable.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/LimitedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace tw::winerror {
namespace win_error_test {

std::optional<std::string> systemText(std::uint32_t code, const MessageInserts& inserts = {}, std::size_t buffer = 511)
{
    return FormatMessageText(nullptr, code, inserts, buffer);
}

TEST(WinErrorTest, SystemTableGivesEnglishTextsWithLineEnd)
{
    EXPECT_EQ(systemText(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.\r\n");
    EXPECT_EQ(systemText(ERROR_SUCCESS), "The operation completed successfully.\r\n");
    EXPECT_EQ(systemText(E_FAIL), "Unspecified error\r\n");
    EXPECT_EQ(systemText(99999), std::nullopt);
}

TEST(WinErrorTest, WrappedWindowsCodeReadsAsTheCode)
{
    EXPECT_EQ(HresultFromWin32(ERROR_ACCESS_DENIED), 0x80070005u);
    EXPECT_EQ(systemText(HresultFromWin32(ERROR_ACCESS_DENIED)), "Access is denied.\r\n");
    EXPECT_EQ(systemText(0x80070000u | 0xFFFE), std::nullopt);
}

TEST(WinErrorTest, SocketCodesHaveNoSystemText)
{
    EXPECT_EQ(systemText(10054), std::nullopt);
}

TEST(WinErrorTest, InsertsExpandOrStand)
{
    const std::vector<std::string> strings { "A:", "Disk 2", "1234-ABCD" };
    EXPECT_EQ(systemText(ERROR_WRONG_DISK, { true, strings }),
        "The wrong diskette is in the drive.\r\nInsert Disk 2 (Volume Serial Number: 1234-ABCD) into drive A:.\r\n");
    const std::vector<std::string> empty(5);
    EXPECT_EQ(systemText(ERROR_BAD_EXE_FORMAT, { true, empty }), " is not a valid Win32 application.\r\n");
    EXPECT_EQ(systemText(ERROR_BAD_EXE_FORMAT, { false, {} }), "%1 is not a valid Win32 application.\r\n");
}

TEST(WinErrorTest, EscapesOfAModuleTable)
{
    const MessageTable module {
        { 1, "a%nb%tc%bd%%e%.%!" },
        { 2, "cut here%0 and not this" },
        { 3, "value %1!d! and %12 and %2" },
    };
    const std::vector<std::string> strings { "one", "two" };
    const MessageInserts expand { true, strings };
    EXPECT_EQ(FormatMessageText(&module, 1, expand, 511), "a\r\nb\tc d%e.!");
    EXPECT_EQ(FormatMessageText(&module, 2, expand, 511), "cut here");
    EXPECT_EQ(FormatMessageText(&module, 3, expand, 511), "value one and  and two");
    EXPECT_EQ(FormatMessageText(&module, 3, {}, 511), "value %1!d! and %12 and %2");
    EXPECT_EQ(FormatMessageText(&module, 4, {}, 511), std::nullopt);
    EXPECT_EQ(module.Find(4), nullptr);
}

TEST(WinErrorTest, BufferBoundsTheResultInUtf16Units)
{
    const MessageTable module { { 1, "\xC3\xA9\xC3\xA9\xC3\xA9" } }; // three characters, six bytes
    EXPECT_EQ(FormatMessageText(&module, 1, {}, 4), "\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(FormatMessageText(&module, 1, {}, 3), std::nullopt);
    // The terminating NUL counts; a character beyond the BMP takes two units.
    EXPECT_TRUE(FitsInBuffer("abc", 4));
    EXPECT_FALSE(FitsInBuffer("abc", 3));
    EXPECT_TRUE(FitsInBuffer("", 1));
    EXPECT_FALSE(FitsInBuffer("", 0));
    EXPECT_TRUE(FitsInBuffer("\xF0\x9F\x98\x80", 3));
    EXPECT_FALSE(FitsInBuffer("\xF0\x9F\x98\x80", 2));
}

TEST(WinErrorTest, RegularLineBreaksCanGiveBlanks)
{
    const MessageTable module { { 1, "first line\r\nsecond %1%nthird\r\n" } };
    const std::vector<std::string> strings { "x" };
    EXPECT_EQ(FormatMessageText(&module, 1, { true, strings, true }, 511), "first line second x\r\nthird ");
    EXPECT_EQ(FormatMessageText(&module, 1, { true, strings }, 511), "first line\r\nsecond x\r\nthird\r\n");
}

// A text prepared once formats as FormatMessageText does, record after
// record, whatever the strings of each.
TEST(WinErrorTest, PreparedMessagesFormatAsTheFormatterDoes)
{
    struct Case {
        const char* text;
        std::vector<std::string> strings;
        bool expand;
        bool ignoreLineBreaks;
        const char* formatted;
    };
    const Case cases[] = {
        // Inserts with and without a printf format; the format is not applied.
        { "%1 and %2!s! and %1!d!", { "a", "b" }, true, false, "a and b and a" },
        { "[%10]", { "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten" }, true, false, "[ten]" },
        // A third digit is text; an insert past the strings is empty.
        { "%123", std::vector<std::string>(12, "x"), true, false, "x3" },
        { "%1-%2-%99", { "only" }, true, false, "only--" },
        { "%1%2", {}, true, false, "" },
        // A format whose closing mark is missing runs to the text's end.
        { "value %1!d and more", { "v" }, true, false, "value v" },
        // Escapes; "%%" is one percent sign, as is a lone one at the end.
        { "100%% %n%r%t%b%.%!%x%", { "s" }, true, false, "100% \r\n\r\t .!x%" },
        { "%%1 is not %1", { "s" }, true, false, "%1 is not s" },
        { "before%0after %1", { "s" }, true, false, "before" },
        // Inserts not expanded stand as written, their formats too.
        { "%1!d! of %2 %%", { "s" }, false, false, "%1!d! of %2 %" },
        // Regular line breaks as blanks, "%n" still a line end.
        { "a\r\n%1%nb\r\n", { "s" }, true, true, "a s\r\nb " },
        { "a\r\n%1%nb\r\n", { "s" }, true, false, "a\r\ns\r\nb\r\n" },
        // Strings holding percent signs go in as they are.
        { "<%1>", { "%2%%" }, true, false, "<%2%%>" },
        { "", { "s" }, true, false, "" },
    };
    std::string out = "left from before";
    for (const Case& c : cases) {
        const MessageTable module { { 7, c.text } };
        const MessageInserts inserts { c.expand, c.strings, c.ignoreLineBreaks };
        EXPECT_EQ(FormatMessageText(&module, 7, inserts, 511), c.formatted) << c.text;
        const PreparedMessage prepared(c.text, c.expand, c.ignoreLineBreaks);
        EXPECT_TRUE(prepared.Format(c.strings, out, 511));
        EXPECT_EQ(out, c.formatted) << c.text;
        // Once prepared, the same message takes other strings, as views too.
        const std::vector<std::string_view> none;
        EXPECT_TRUE(prepared.Format(none, out, 511));
        EXPECT_EQ(out, *FormatMessageText(&module, 7, { c.expand, {}, c.ignoreLineBreaks }, 511)) << c.text;
    }
}

// Inserts multiply: a message of many inserts of one long string would be
// far longer than the message and its strings. It is refused as it grows
// past the buffer, not once the whole of it was made (here 4 GiB).
TEST(WinErrorTest, ManyInsertsOfALongStringAreRefusedAtTheBuffer)
{
    std::string text;
    for (int i = 0; i < 4096; ++i)
        text += "%1";
    const MessageTable module { { 1, text } };
    const std::vector<std::string> strings { std::string(std::size_t { 1 } << 20, 'x') };
    const std::optional<bool> refused = testsupport::RunsWithAddressSpaceLimit(std::size_t { 256 } << 20, [&] {
        return !FormatMessageText(&module, 1, { true, strings }, 65536);
    });
    EXPECT_EQ(refused, std::optional<bool>(true));

    // What fits the buffer is made whole.
    const std::vector<std::string> shortStrings { "ab" };
    std::string expected;
    for (int i = 0; i < 4096; ++i)
        expected += "ab";
    EXPECT_EQ(FormatMessageText(&module, 1, { true, shortStrings }, 8193), expected);
    EXPECT_EQ(FormatMessageText(&module, 1, { true, shortStrings }, 8192), std::nullopt);

    // A prepared message stops where its text passes the bytes it is given.
    const PreparedMessage prepared(text, true, false);
    std::string out;
    EXPECT_FALSE(prepared.Format(strings, out, 1000));
    EXPECT_LE(out.size(), 1000u);
    EXPECT_TRUE(prepared.Format(shortStrings, out, expected.size()));
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(prepared.Format(shortStrings, out, expected.size() - 1));
}

// The network-management range: the network library's texts, and the
// system's own texts for the codes of the range that are system codes.
TEST(WinErrorTest, NetworkManagementCodesHaveTheirTexts)
{
    struct Case {
        const MessageTable* module; // null: the system's table
        std::uint32_t code;
        const char* text; // null: no text
    };
    const MessageTable* network = &MessageTable::Network();
    const Case cases[] = {
        { network, NERR_UserNotFound, "The user name could not be found.\r\n" },
        { nullptr, 2202, "The specified username is invalid.\r\n" },
        { nullptr, 2250, "This network connection does not exist.\r\n" },
        { nullptr, 2401, "This network connection has files open or requests pending.\r\n" },
        { nullptr, 2404, "The device is in use by an active process and cannot be disconnected.\r\n" },
        { nullptr, NERR_UserNotFound, nullptr },
        { network, 2100, nullptr },
        { nullptr, 2100, nullptr },
        { network, 2999, nullptr },
        { nullptr, 2999, nullptr },
    };
    for (const Case& c : cases) {
        const auto text = FormatMessageText(c.module, c.code, {}, 1024);
        EXPECT_EQ(text, c.text ? std::optional<std::string>(c.text) : std::nullopt) << c.code;
    }
}

TEST(WinErrorTest, ErrnoMapsToWindowsCodes)
{
    struct Case {
        int error;
        std::uint32_t code;
    };
    const Case cases[] = {
        { 0, ERROR_SUCCESS },
        { ENOENT, ERROR_FILE_NOT_FOUND },
        { ENOTDIR, ERROR_PATH_NOT_FOUND },
        { EACCES, ERROR_ACCESS_DENIED },
        { EPERM, ERROR_ACCESS_DENIED },
        { EEXIST, ERROR_ALREADY_EXISTS },
        { ENOSPC, ERROR_DISK_FULL },
        { ENOMEM, ERROR_NOT_ENOUGH_MEMORY },
        { EINVAL, ERROR_INVALID_PARAMETER },
        { ENOTEMPTY, ERROR_DIR_NOT_EMPTY },
        { ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
        { EPIPE, ERROR_BROKEN_PIPE },
        { EHOSTDOWN, ERROR_GEN_FAILURE },
        { -1, ERROR_GEN_FAILURE },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorFromErrno(c.error), c.code) << "errno " << c.error;
        EXPECT_TRUE(systemText(ErrorFromErrno(c.error)).has_value()) << "errno " << c.error;
    }
}

TEST(WinErrorTest, LastErrorBelongsToTheThread)
{
    EXPECT_EQ(SetLastErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::uint32_t other = 1;
    std::thread([&other] { other = GetLastError(); }).join();
    EXPECT_EQ(other, ERROR_SUCCESS);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(WinErrorTest, LineEndPairsBecomeOneBlank)
{
    EXPECT_EQ(JoinLineEnds("one\r\ntwo\n\rthree\rfour\nfive\r\n"), "one two three\rfour\nfive ");
    EXPECT_EQ(JoinLineEnds(""), "");
}

} // namespace win_error_test
} // namespace tw::winerror
