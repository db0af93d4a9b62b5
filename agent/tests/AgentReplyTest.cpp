// Lines a string array cannot carry as they stand.

#include "agent/AgentReply.h"

#include <gtest/gtest.h>

namespace tw::agent {
namespace agent_reply_test {

// Each case gives a line, the encoding it is to be sent in, and the text CarriableLines must
// return for it.
struct LineCase {
    // Ends the generated test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::string line;
    bool utf16;
    std::string sent;
};

class CarriableLinesTest : public ::testing::TestWithParam<LineCase> { };

TEST_P(CarriableLinesTest, AFirstByteOf00OrFFGetsAGuard)
{
    const LineCase& c = GetParam();
    // "next" must come back unchanged: a guard changes only the line that needs it and adds no
    // entry.
    EXPECT_EQ(CarriableLines({ c.line, "next" }, c.utf16), (std::vector<std::string> { c.sent, "next" }));
}

// In little-endian UTF-16, U+4E00 is 00 4E and gets U+200B in front, whose own first byte is 0B;
// U+4E01 starts with 01 and stays. U+10000 counts by its high surrogate D800, bytes 00 D8. In
// Latin-1, U+00FF is the byte FF and gets a space.
INSTANTIATE_TEST_SUITE_P(Lines, CarriableLinesTest,
    ::testing::Values(LineCase { "AsciiStaysUtf16", "plain", true, "plain" }, LineCase { "EmptyStays", "", true, "" },
        LineCase { "U4E00Utf16", "\u4E00 one", true, "\u200B\u4E00 one" },
        LineCase { "U0100Utf16", "\u0100x", true, "\u200B\u0100x" },
        LineCase { "U00FFUtf16", "\u00FF", true, "\u200B\u00FF" }, LineCase { "U4E01Stays", "\u4E01", true, "\u4E01" },
        LineCase { "SurrogateD800", "\U00010000", true, "\u200B\U00010000" },
        LineCase { "U00FFLatin1", "\u00FFx", false, " \u00FFx" },
        LineCase { "U4E00Latin1Stays", "\u4E00", false, "\u4E00" }),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

} // namespace agent_reply_test
} // namespace tw::agent
