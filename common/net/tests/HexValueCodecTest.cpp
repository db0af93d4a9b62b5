#include "common/net/HexValueCodec.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace hex_value_codec_test {

// Known answers from `openssl enc -bf-cbc -nopad -iv 3A71C40E9B52E86D` with the
// key "key" and its terminating zero byte (given as "key\0" four times, which
// the key schedule cycles alike).
TEST(HexValueCodecTest, KnownAnswers)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "88FA1BE7777DAE9A" },
        { "Ab\xC3\xA9", "786980255E39387E" },
    };
    for (const auto& [value, hex] : cases) {
        std::string text = value;
        EncryptHexValue(text, "key");
        EXPECT_EQ(text, hex) << value;
        DecryptHexValue(text, "key");
        EXPECT_EQ(text, value);
    }
}

TEST(HexValueCodecTest, RoundTripsWholeBlocks)
{
    const char* values[] = { "abc", "exactly 7", "a longer value with \xE2\x82\xAC and \xF0\x9F\x98\x80" };
    for (const char* value : values) {
        std::string text = value;
        EncryptHexValue(text, "secret key");
        EXPECT_EQ(text.size() % 16, 0u) << value;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << value;
        DecryptHexValue(text, "secret key");
        EXPECT_EQ(text, value);
    }
}

TEST(HexValueCodecTest, DecryptToleratesShortAndLowerCaseText)
{
    std::string text = "88fa1be7777dae9a";
    DecryptHexValue(text, "key");
    EXPECT_EQ(text, "");
    // A text cut short is padded with zero bytes to a whole block.
    text = "786";
    DecryptHexValue(text, "key");
    EXPECT_EQ(text.find('\0'), std::string::npos);
    text = "";
    DecryptHexValue(text, "key");
    EXPECT_EQ(text, "");
}

TEST(HexValueCodecTest, LinesCodecEveryElement)
{
    CStringArrayEx lines { "one", "", "three" };
    EXPECT_EQ(EncryptHexLines(lines, "k"), 3u);
    EXPECT_NE(lines[0], "one");
    EXPECT_EQ(DecryptHexLines(lines, "k"), 3u);
    EXPECT_EQ(lines, (CStringArrayEx { "one", "", "three" }));
}

} // namespace hex_value_codec_test
} // namespace tw::text
