#include "agentmodule/src/core/DecimalText.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace decimal_text_test {

TEST(DecimalTextTest, ReadsAsTheRunTimeDoes)
{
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

} // namespace decimal_text_test
} // namespace tw::quenra
