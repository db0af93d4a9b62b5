/*
 * Checks the parts that need neither a client nor a login: result and error texts, the table from
 * field names to types, the rendering of stored bytes as text and the building of stored bytes
 * from text. Rendering goes by field type and building by syntax number, two separate numberings.
 * The last test joins the two directions by rendering a value it has just built.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "agentlibs/netware/BuildFieldValue.h"
#include "agentlibs/netware/CNetWareFieldTypes.h"
#include "agentlibs/netware/NetWareErrorText.h"
#include "agentlibs/netware/NetWareValue.h"
#include "common/text/DateText.h"

namespace netware_tables_test {

using namespace tw::agentlibs::netware;
using namespace std::string_literals;

TEST(NetWareTablesTest, ResultCodesHaveTheirTexts)
{
    const char* texts[] { "Success", "Library not initialised", "Library already initialised", "Out of memory",
        "NetWare library failure", "No access to resource", "Object not found" };
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(NetWareResultText(code), texts[code]);
    // Codes outside 0 to 6 are printed as unsigned 32-bit numbers, so -1 becomes 4294967295.
    EXPECT_EQ(NetWareResultText(7), "Unknown Netware error 7");
    EXPECT_EQ(NetWareResultText(-1), "Unknown Netware error 4294967295");
}

TEST(NetWareTablesTest, ErrorTableTakesTheFirstRowOfACode)
{
    // Pins the row count, so a row lost or added by an edit of the table shows up here.
    EXPECT_EQ(NetWareErrorRows().size(), 420u);
    EXPECT_EQ(FormatNetWareError("[2] NWDSRead", -150),
        "[2] NWDSRead: DSERR_NO_ALLOC_SPACE: Attempted to write to a server that does not currently have enough free "
        "DRAM to process this request");
    EXPECT_EQ(FormatNetWareError("x", -328),
        "x: ERR_CONTEXT_CREATION: Failed to create a context-usually because Unicode tables were not loaded");
    // A row without a description gives the name alone, with no second colon.
    EXPECT_EQ(FormatNetWareError("[4] NWDSLogin", -601), "[4] NWDSLogin: ERR_NO_SUCH_ENTRY");
    EXPECT_EQ(FormatNetWareError("l", -255), "l: DSERR_HARD_FAILURE");
    // The trailing space is part of the expected text; trimming it changes the output.
    EXPECT_EQ(FormatNetWareError("l", -6021), "l: ERR_INVALID_FILE_SEQUENCE ");
    EXPECT_EQ(FormatNetWareError("<label>", 35324), "<label>: Unknown error 35324");
    EXPECT_EQ(FormatNetWareError("l", -6029), "l: ERR_ABORT_TRANSACTION");
}

TEST(NetWareTablesTest, ErrorTextsStayInTheModulesBuffer)
{
    // WriteErrorText is not told the size and has to keep to kErrorBufferSize by itself.
    char buffer[kErrorBufferSize + 8];
    std::string label(250, 'a');
    label += "\xC3\xA9\xC3\xA9\xC3\xA9"; // bytes 251 to 256: é é é
    WriteErrorText(buffer, label);
    // The label has 256 bytes and 255 fit before the NUL. Byte 255 is the first half of the third
    // é, so the cut moves back to 254 and no character is split.
    EXPECT_EQ(std::string(buffer), label.substr(0, 254));
    std::memset(buffer, 'x', sizeof buffer);
    WriteErrorText(buffer, std::string(400, 'b'));
    // Single-byte characters use the full 255 bytes.
    EXPECT_EQ(std::string(buffer), std::string(255, 'b'));
    // A null buffer is accepted and nothing is written.
    WriteErrorText(nullptr, "ignored");
}

// Encodes one number as the stored values hold it, so the cases below do not depend on its byte
// layout.
std::string number(std::uint32_t value)
{
    std::string bytes;
    AppendNumber(bytes, value);
    return bytes;
}

TEST(NetWareTablesTest, TableHoldsTheNamesByType)
{
    const CNetWareFieldTypes types(stdout);
    EXPECT_EQ(types.Size(), 144u);
    struct Case {
        const char* name;
        int type;
    };
    // Each type from 0 to 23 appears at least once. Names match by exact case, so "CN" is type 4
    // and "cn" is -1, the answer for a name not in the table. "Home Directory Path" is a name made
    // up for result lists, not a field.
    const Case cases[] { { "Back Link", 0 }, { "Login Disabled", 1 }, { "Entrust:User", 2 }, { "Language", 3 },
        { "CN", 4 }, { "uniqueID", 4 }, { "Object Class", 5 }, { "Revision", 6 }, { "Group Membership", 7 },
        { "EMail Address", 8 }, { "Facsimile Telephone Number", 9 }, { "Server Holds", 10 }, { "UID (User ID)", 11 },
        { "Password Expiration Interval", 12 }, { "Network Address", 13 }, { "x121Address", 14 }, { "ACL", 15 },
        { "x500UniqueIdentifier", 16 }, { "Home Directory", 17 }, { "homePostalAddress", 18 },
        { "destinationIndicator", 19 }, { "Type Creator Map", 20 }, { "pager", 21 }, { "Last Login Time", 22 },
        { "Last Referenced Time", 23 }, { "cn", -1 }, { "Home Directory Path", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(types.TypeOf(c.name), c.type) << c.name;
}

TEST(NetWareTablesTest, ValuesRenderByFieldType)
{
    const CNetWareFieldTypes types(stdout);
    // A text list is its entry count followed by the texts; the empty one in the middle must
    // survive as ",,".
    std::string list = number(3);
    AppendText(list, "en");
    AppendText(list, "");
    AppendText(list, "de");
    std::string acl;
    AppendText(acl, "a");
    AppendText(acl, "b");
    // The privileges are bits: 16 renders as Supervisor and 1 as Browse, joined by a comma.
    acl += number(16 | 1);
    std::string path = number(0);
    AppendText(path, "VOL1");
    AppendText(path, "USERS\\JOE");
    struct Case {
        const char* name;
        std::string value;
        std::string text;
    };
    // Address and GUID bytes are written as two decimal numbers, low half first: 0x2F gives 15 and
    // 2, so "152", and 0x01 gives "10". The number before the bytes is their count; a count of 9
    // with one byte present stops at the end of the data. A known name of an unrendered type gives
    // a message, an unknown name the empty text.
    const Case cases[] {
        { "Back Link", "x"s, "Not supported" },
        { "Login Disabled", "\x01\x00"s, "1" },
        { "CN", "joe\0junk"s, "joe" },
        { "Language", list, "en,,de" },
        { "Revision", number(4000000000u), "4000000000" },
        { "Network Address", number(0) + number(1) + "\x2F"s, "152" },
        { "GUID", number(2) + "\x2F\x01"s, "15210" },
        { "GUID", number(9) + "\x01"s, "10" },
        { "ACL", acl, "Attribute=a, Subject=b, Privileges=Supervisor,Browse" },
        { "Home Directory", path, "VOL1,USERS\\JOE" },
        { "EMail Address", "x"s, "Field type not supported" },
        { "Last Referenced Time", "x"s, "Field type not supported" },
        { "unknown", "x"s, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(types.FormatValue(c.name, c.value), c.text) << c.name;
    // One past the highest type in the table's cases.
    EXPECT_EQ(CNetWareFieldTypes::FormatTypedValue(24, "x"), "Unknown field type 24");

    // The rendered time is local time, so the expected text is computed from the same instant in
    // the machine's zone; a fixed text would fail elsewhere.
    const std::time_t when = 1234567890;
    std::tm local {};
    localtime_r(&when, &local);
    EXPECT_EQ(types.FormatValue("Last Login Time", number(1234567890)), tw::text::FormatCLocaleDate(local));
}

TEST(NetWareTablesTest, UnknownNamesAreReportedOnTheOutput)
{
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    const CNetWareFieldTypes types(output);
    EXPECT_TRUE(types.IsSupported("Surname"));
    EXPECT_FALSE(types.IsSupported("x"));
    // The lookup is case-sensitive here too, so "surname" is reported although "Surname" is known.
    EXPECT_FALSE(types.IsSupported("surname"));
    // Positions the stream at the start, which is also required between writing and reading it.
    std::rewind(output);
    char line[128] {};
    const std::size_t read = std::fread(line, 1, sizeof line - 1, output);
    EXPECT_EQ(std::string(line, read), "# Field [x] is not supported\n# Field [surname] is not supported\n");
    std::fclose(output);
}

TEST(NetWareTablesTest, FieldValuesAreBuiltBySyntax)
{
    // The number is a syntax, not a field type: syntax 15 builds a path below, while type 15 in
    // the name table belongs to ACL.
    const BuiltFieldValue unsupported = BuildFieldValue(8, "x");
    EXPECT_FALSE(unsupported.value.has_value());
    EXPECT_EQ(unsupported.error, "Field type 8 not supported");

    // The closing NUL is part of the stored text, giving five bytes.
    EXPECT_EQ(BuildFieldValue(3, "text").value, "text\0"s);
    // The number is kept in one byte, so 257 becomes 1 (257 - 256). Text that is no number becomes
    // 0.
    EXPECT_EQ(BuildFieldValue(7, "257").value, "\x01"s);
    EXPECT_EQ(BuildFieldValue(7, "x").value, "\0"s);

    const BuiltFieldValue nodes = BuildFieldValue(6, "a,,b");
    ASSERT_TRUE(nodes.value.has_value());
    EXPECT_EQ(ReadTextList(*nodes.value), (std::vector<std::string> { "a", "", "b" }));
    // An empty text gives no list at all, and the error is the one for an unsupported type.
    const BuiltFieldValue none = BuildFieldValue(6, "");
    EXPECT_FALSE(none.value.has_value());
    EXPECT_EQ(none.error, "Field type 6 not supported");

    const BuiltFieldValue volume = BuildFieldValue(15, "VOL1");
    ASSERT_TRUE(volume.value.has_value());
    // Reads the fields in stored order: the number, the volume, then the path, which is present
    // but empty when no comma was given.
    NetWareValueReader reader(*volume.value);
    EXPECT_EQ(reader.Number(), 0u);
    EXPECT_EQ(reader.Text(), "VOL1");
    EXPECT_EQ(reader.Text(), "");
    // The second comma survives the round trip; nothing after it is dropped.
    EXPECT_EQ(
        CNetWareFieldTypes::FormatTypedValue(CNetWareFieldTypes::kPath, *BuildFieldValue(15, "V,a,b").value), "V,a,b");
}

} // namespace netware_tables_test
