/*
 * Checks the plain form of a stored key before encryption: eight hexadecimal digits of check
 * value, a space, the key text, a zero byte and random fill. Records are built and read back, and
 * damaged ones are made by hand to show what reading refuses. The last test is about the
 * computer's security-identifier text, which is derived from a machine ID.
 */
#include "common/security/KeyRecord.h"

#include <gtest/gtest.h>

#include "common/security/ComputerSid.h"

namespace tw::security {
namespace key_record_test {

// The check value runs over the text and its terminating zero byte, so even the empty text has one
// byte to check.
TEST(KeyRecordTest, CheckValueIsTheComplementOfTheUsualCrc)
{
    // The usual CRC-32 of one zero byte is D202EF8D; of "abc" and a zero byte, A75D6850.
    EXPECT_EQ(KeyCheckValue(""), 0x2DFD1072u);
    EXPECT_EQ(KeyCheckValue("abc"), 0x58A297AFu);
}

TEST(KeyRecordTest, RecordLayout)
{
    auto record = BuildKeyRecord("secret");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 64u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%08X secret", KeyCheckValue("secret"));
    // Eight digits, the space and six letters make 15 characters; the zero byte is the sixteenth,
    // and random fill follows it.
    EXPECT_EQ(record->substr(0, 16), std::string(expected) + '\0');

    // At most 40 characters are kept, so the content takes no more than 9 + 40 + 1 = 50 bytes and
    // 64 holds it at any key length.
    const std::pair<std::size_t, std::size_t> sizes[] = { { 0, 64 }, { 40, 64 }, { 41, 64 }, { 100, 64 } };
    for (const auto& [length, size] : sizes)
        EXPECT_EQ(BuildKeyRecord(std::string(length, 'k'))->size(), size) << length;
}

TEST(KeyRecordTest, LongKeysAreCutTo40CharactersAndFillIsRandom)
{
    const std::string key41(41, 'x');
    auto first = BuildKeyRecord(key41);
    auto second = BuildKeyRecord(key41);
    ASSERT_TRUE(first && second);
    // The key is the same, so the difference comes from the fill; reading stops before it and
    // gives equal texts.
    EXPECT_NE(*first, *second);
    const KeyRecordText read = ReadKeyRecord(*first);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, std::string(40, 'x'));
    EXPECT_EQ(ReadKeyRecord(*second).text, read.text);
}

TEST(KeyRecordTest, KeysAreWindows1252Inside)
{
    auto record = BuildKeyRecord("Grüße€");
    ASSERT_TRUE(record);
    // The key starts at offset 9, after the digits and the space. Its nine UTF-8 bytes become six
    // here. The literal is split because an "e" directly after \xDF would be read as another
    // hexadecimal digit.
    EXPECT_EQ(record->substr(9, 6),
        "Gr\xFC\xDF"
        "e\x80");
    const KeyRecordText read = ReadKeyRecord(*record);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(read.text, "Grüße€");
}

TEST(KeyRecordTest, RecordsThatDoNotCheckAreInvalid)
{
    char good[32];
    std::snprintf(good, sizeof good, "%08X key", KeyCheckValue("key"));
    std::string lower = good;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-case entry tests that the check digits must be capitals. Should the digits hold no
    // letter, lowering them changes nothing, and a wrong check value takes its place.
    const std::string cases[] = {
        std::string(good).replace(9, 1, "K"),
        lower.substr(0, 8) == std::string(good).substr(0, 8) ? std::string("00000000 key") : lower,
        "12345678 ",
        "12345678-key",
        "",
        "\x01\x02\x03",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(ReadKeyRecord(text).valid) << text;
    // The length is given so that the inner zero byte stays in the input. An invalid record's text
    // keeps its digits and ends at that zero.
    EXPECT_EQ(ReadKeyRecord(std::string("12345678 abc\0zz", 15)).text, "12345678 abc");
}

TEST(ComputerSidTest, MachineIdGivesADomainStyleIdentifier)
{
    // The first three groups of eight digits become decimal numbers: 01234567 is 19088743 and
    // 89abcdef is 2309737967. The fourth group is not used, yet a bad digit in it still gives an
    // empty text.
    EXPECT_EQ(computerSidTextFrom("0123456789abcdef0123456789abcdef\n"), "S-1-5-21-19088743-2309737967-19088743");
    EXPECT_EQ(computerSidTextFrom("0123"), "");
    EXPECT_EQ(computerSidTextFrom("0123456789abcdef0123456789abcdeg"), "");
    const std::string& held = HeldComputerSidText();
    // This one comes from the computer running the test, so just its form can be checked.
    EXPECT_TRUE(held == kUnknownSid || held.rfind("S-1-5-21-", 0) == 0) << held;
}

} // namespace key_record_test
} // namespace tw::security
