/*
 * Checks percent escapes in both directions: all 256 byte values survive writing and decoding, hex
 * digits of either case are read, and one broken escape makes the whole text undecodable.
 */
#include "platform/codec/PercentEscapes.h"

#include <gtest/gtest.h>

namespace tw::codec {
namespace percent_escapes_test {

using namespace std::string_literals;

TEST(PercentEscapesTest, EveryByteEscapedReadsBack)
{
    std::string escaped;
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        appendPercentEscape(escaped, static_cast<unsigned char>(byte));
        bytes += static_cast<char>(byte);
    }
    EXPECT_EQ(escaped.substr(0, 9), "%00%01%02");
    EXPECT_EQ(escaped.substr(escaped.size() - 6), "%FE%FF");
    EXPECT_EQ(percentDecoded(escaped), bytes);
}

TEST(PercentEscapesTest, DigitsOfEitherCaseBetweenPlainText)
{
    EXPECT_EQ(percentDecoded("a%2fb%2Fc"), "a/b/c");
    // The s suffix gives the string its length of one; a plain "\0" would compare as empty text.
    EXPECT_EQ(percentDecoded("%00"), "\0"s);
    EXPECT_EQ(percentDecoded(""), "");
    EXPECT_EQ(percentDecoded("plain"), "plain");
}

TEST(PercentEscapesTest, AnEscapeWithoutTwoDigitsIsNoText)
{
    // "%%41" fails at its first percent sign: doubling it is no escape for itself.
    for (const std::string_view text : { "%", "a%", "%4", "a%4", "%g0", "%0g", "%%41", "50%" })
        EXPECT_EQ(percentDecoded(text), std::nullopt) << text;
}

} // namespace percent_escapes_test
} // namespace tw::codec
