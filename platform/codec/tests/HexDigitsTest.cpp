/*
 * Checks the hexadecimal conversions both ways, with bytes at the edges of the range and with
 * texts that must be refused.
 */
#include "platform/codec/HexDigits.h"

#include <gtest/gtest.h>

namespace tw::codec {
namespace hex_digits_test {

using namespace std::string_literals;

TEST(HexDigitsTest, BytesAsDigitPairsInEitherCaseAndBack)
{
    // The suffix makes a std::string of all six bytes; a plain literal would end at the leading
    // zero.
    const std::string bytes = "\x00\x01\x7F\x80\xAB\xFF"s;
    EXPECT_EQ(hexOfBytes(bytes, HexLetters::Lower), "00017f80abff");
    EXPECT_EQ(hexOfBytes(bytes, HexLetters::Upper), "00017F80ABFF");
    EXPECT_EQ(bytesOfHex("00017f80abff"), bytes);
    EXPECT_EQ(bytesOfHex("00017F80aBfF"), bytes);
    EXPECT_EQ(hexOfBytes({}, HexLetters::Lower), "");
    EXPECT_EQ(bytesOfHex(""), std::string());
}

TEST(HexDigitsTest, TextsThatAreNoDigitPairsGiveNothing)
{
    // "+f" and " 1" have an even length and a sign or blank that general number parsers accept, so
    // only a strict check of each character refuses them.
    for (const std::string_view text : { "0", "abc", "0g", "g0", "+f", " 1", "1-", "\xC3\xA9" })
        EXPECT_EQ(bytesOfHex(text), std::nullopt) << text;
}

} // namespace hex_digits_test
} // namespace tw::codec
