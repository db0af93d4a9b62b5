/*
 * Checks the lenient and the strict readers of decimal text. DecimalNumber and DecimalBits skip
 * leading white space, stop at the first character that does not fit and clamp values out of
 * range. ParsePort and ParseWholeNumber take the text whole or give nothing, so a caller can tell
 * a bad text from a zero.
 */
#include "common/text/DecimalText.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace decimal_text_test {

TEST(DecimalTextTest, ReadsAsTheRunTimeDoes)
{
    // The sign must touch the digits, so "- 3" gives 0. The lowest value is written as -2147483647
    // - 1 because 2147483648 does not fit an int before it is negated.
    const std::pair<const char*, std::int32_t> rows[] = {
        { "", 0 },
        { "abc", 0 },
        { "42", 42 },
        { "  -17x", -17 },
        { "\t+8", 8 },
        { "12.9", 12 },
        { "- 3", 0 },
        { "4294967295", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "-99999999999999999999", -2147483647 - 1 },
    };
    for (const auto& [text, value] : rows)
        EXPECT_EQ(DecimalNumber(text), value) << text;
}

TEST(DecimalTextTest, BitsReadASigned32BitValueAndAnUnsignedOneAlike)
{
    // A negative value gives its two's complement bits, so "-1" and "4294967295" come out the
    // same. Beyond the range the result clamps: 4294967296 to 0xFFFFFFFF and -2147483649 to
    // 0x80000000.
    const std::pair<const char*, std::uint32_t> rows[] = {
        { "-1", 0xFFFFFFFF },
        { "4294967295", 0xFFFFFFFF },
        { "2147483648", 0x80000000 },
        { "-2147483648", 0x80000000 },
        { " 12x", 12 },
        { "4294967296", 0xFFFFFFFF },
        { "-2147483649", 0x80000000 },
        { "-99999999999999999999", 0x80000000 },
    };
    for (const auto& [text, bits] : rows)
        EXPECT_EQ(DecimalBits(text), bits) << text;
}

TEST(DecimalTextTest, APortIsAWholeNumberFromOneTo65535)
{
    // 65536 is refused instead of wrapping to 0 in 16 bits.
    const std::pair<const char*, std::optional<std::uint16_t>> rows[] = {
        { "1", 1 },
        { "7250", 7250 },
        { "65535", 65535 },
        { "0", std::nullopt },
        { "65536", std::nullopt },
        { "70000", std::nullopt },
        { "80x", std::nullopt },
        { " 80", std::nullopt },
        { "-1", std::nullopt },
        { "+80", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, port] : rows)
        EXPECT_EQ(ParsePort(text), port) << text;
}

TEST(DecimalTextTest, AWholeNumberIsDecimalDigitsOnly)
{
    // A leading zero does not mean octal, so "010" is 10. One more than 2147483647 gives nothing,
    // where DecimalNumber would clamp.
    const std::pair<const char*, std::optional<std::int32_t>> rows[] = {
        { "0", 0 },
        { "010", 10 },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "", std::nullopt },
        { " 5", std::nullopt },
        { "5 ", std::nullopt },
        { "+5", std::nullopt },
        { "-5", std::nullopt },
        { "-0", std::nullopt },
        { "10s", std::nullopt },
        { "1.5", std::nullopt },
        { "0x10", std::nullopt },
    };
    for (const auto& [text, number] : rows)
        EXPECT_EQ(ParseWholeNumber(text), number) << text;
}

} // namespace decimal_text_test
} // namespace tw::text
