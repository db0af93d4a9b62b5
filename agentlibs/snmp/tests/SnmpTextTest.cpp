/*
 * Pins down how SNMP identifiers, values and errors are turned to and from text. Identifier, blank
 * and error rules are checked directly, while value formatting runs from a table. Each table row
 * builds an SnmpValue through a small helper that fills the type and one content member, and the
 * parameterised test then compares two renderings of it. The tests share no state and can run in
 * any order.
 */
#include "agentlibs/snmp/SnmpText.h"

#include <gtest/gtest.h>
#include <string>

namespace snmp_text_test {

using namespace tw::agentlibs::snmp;
using namespace std::string_literals;

TEST(SnmpTextTest, IdentifiersReadDotsAndCommas)
{
    EXPECT_EQ(ParseOid(".1.3.6"), (OidNumbers { 0, 1, 3, 6 }));
    EXPECT_EQ(ParseOid("1,3,6"), ParseOid("1.3.6"));
    // A part that is no number reads as 0, and 4294967295, the largest 32-bit value, is kept
    // exactly.
    EXPECT_EQ(ParseOid("1.x.4294967295"), (OidNumbers { 1, 0, 4294967295u }));
    // 4294967301 is 2^32 + 5: wrapping would give 5, but the parser must stop at 4294967295. A
    // negative part ends at the same value.
    EXPECT_EQ(ParseOid("1.4294967301.-1"), (OidNumbers { 1, 4294967295u, 4294967295u }));
    EXPECT_EQ(ParseOid(""), (OidNumbers { 0 }));
    std::string longest = "1";
    // 255 rounds after the first "1" make 256 numbers, the longest identifier accepted; one more
    // must give no value rather than a shortened list.
    for (int i = 1; i < 256; ++i)
        longest += ".1";
    EXPECT_EQ(ParseOid(longest)->size(), 256u);
    EXPECT_FALSE(ParseOid(longest + ".1").has_value());
}

struct ValueCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    SnmpValue value;
    std::string text;
    std::string raw;
};

class SnmpValueTextTest : public testing::TestWithParam<ValueCase> { };

TEST_P(SnmpValueTextTest, GivesValueAndRawTexts)
{
    const ValueCase& c = GetParam();
    // Only the value text passes through NormaliseValueText; the raw text is compared as
    // formatted, so the line end bytes 13 10 stay visible there.
    EXPECT_EQ(NormaliseValueText(FormatSnmpValue(c.value)), c.text);
    EXPECT_EQ(FormatSnmpRawValue(c.value), c.raw);
}

SnmpValue bytes(std::uint8_t type, std::string content)
{
    SnmpValue value;
    value.type = type;
    value.bytes = std::move(content);
    return value;
}

SnmpValue number(std::uint8_t type, std::int64_t integer)
{
    SnmpValue value;
    value.type = type;
    value.integer = integer;
    return value;
}

// The count goes into its own unsigned member instead of `integer`; the table uses 4294967296, one
// past what 32 bits hold.
SnmpValue counter64(std::uint64_t count)
{
    SnmpValue value;
    value.type = 70;
    value.counter64 = count;
    return value;
}

SnmpValue objectId(OidNumbers oid)
{
    SnmpValue value;
    value.type = 6;
    value.oid = std::move(oid);
    return value;
}

// The s suffix keeps bytes behind a zero byte: "a\0b\x01"s has four bytes, where a plain literal
// converted to std::string would stop after "a".
INSTANTIATE_TEST_SUITE_P(Types, SnmpValueTextTest,
    testing::Values(
        ValueCase { "TwoLines", bytes(4, "one\r\ntwo\r\n"), "one,two", "111 110 101 13 10 116 119 111 13 10" },
        ValueCase { "LeadingLineFeed", bytes(4, "\nab"), "ab", "10 97 98" },
        ValueCase { "ZeroByteAndControl", bytes(4, "a\0b\x01"s), "a b?", "97 0 98 1" },
        ValueCase { "EmptyString", bytes(4, ""), "", "" },
        ValueCase { "IpAddress", bytes(64, "\x7F\0\0\x01"s), "127.0.0.1", "127.0.0.1" },
        ValueCase { "ObjectIdentifier", objectId({ 1, 3, 6, 1 }), "1, 3, 6, 1", "1, 3, 6, 1" },
        ValueCase { "Counter64", counter64(4294967296ull), "4294967296", "4294967296" },
        ValueCase { "NegativeInteger", number(2, -5), "-5", "-5" },
        ValueCase { "Gauge", number(66, 4294967295ll), "4294967295", "4294967295" },
        ValueCase { "Null", SnmpValue {}, "", "" }, ValueCase { "Opaque", bytes(68, "ab"), "ab", "97 98" },
        ValueCase { "Unknown", number(99, 0), "Unknown type 99", "Unknown type 99" }),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(SnmpTextTest, NormalisingTrimsAndJoinsBlanks)
{
    // Given directly, a line end counts as a blank: " \r\n " shrinks to one space, not to the
    // comma the TwoLines row expects after both steps.
    EXPECT_EQ(NormaliseValueText("  a\t\tb \r\n c  "), "a b c");
    EXPECT_EQ(NormaliseValueText(" \t "), "");
}

TEST(SnmpTextTest, ErrorTextsByStatusAndCode)
{
    // With status 0 the second number selects the text (40 is a timeout); with another status, as
    // below, the status selects it.
    EXPECT_EQ(FormatSnmpError("SnmpMgrOpen()", 0, 40), "SnmpMgrOpen(): Timeout");
    EXPECT_EQ(FormatSnmpError("SnmpMgrRequest()", 2, 0),
        "SnmpMgrRequest(): The requested operation identified an unknown variable.");
    // An empty function name drops the ": " prefix too, and a status without a text is reported by
    // its number, negative ones included.
    EXPECT_EQ(FormatSnmpError("", 7, 0), "Unknown SNMP error 7");
    EXPECT_EQ(FormatSnmpError("", -1, 0), "Unknown SNMP error -1");
    EXPECT_NE(SnmpErrorText(0, 10061).find("refused"), std::string::npos) << SnmpErrorText(0, 10061);
    EXPECT_FALSE(SnmpErrorText(0, 5).empty());
}

} // namespace snmp_text_test
