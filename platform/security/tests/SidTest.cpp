/*
 * Checks that SIDs convert between text, binary form and the Sid type without loss, and that
 * malformed text or bytes are refused.
 */
#include "platform/security/Sid.h"

#include <gtest/gtest.h>

namespace sid_test {

using tw::secdesc::Sid;

struct TextCase {
    const char* text;
    std::string bytes;
};

TEST(SidTest, TextAndBytesRoundTrip)
{
    // The bytes are revision, sub-authority count, a 6-byte big-endian authority and 4-byte
    // little-endian sub-authorities: 544 is 0x220, stored as 20 02 00 00. Explicit lengths keep
    // the zero bytes in the strings.
    const TextCase cases[] = {
        { "S-1-1-0", std::string("\x01\x01\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00", 12) },
        { "S-1-5-32-544", std::string("\x01\x02\x00\x00\x00\x00\x00\x05\x20\x00\x00\x00\x20\x02\x00\x00", 16) },
        { "S-1-22-1-1000", std::string("\x01\x02\x00\x00\x00\x00\x00\x16\x01\x00\x00\x00\xE8\x03\x00\x00", 16) },
        { "S-1-5", std::string("\x01\x00\x00\x00\x00\x00\x00\x05", 8) },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto sid = Sid::fromString(c.text);
        ASSERT_TRUE(sid);
        EXPECT_EQ(sid->encode(), c.bytes);
        EXPECT_EQ(sid->size(), c.bytes.size());
        const auto decoded = Sid::decode(c.bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->toString(), c.text);
    }
}

TEST(SidTest, DecodeReadsOnlyItsOwnBytes)
{
    const auto sid = Sid::decode(Sid(5, { 18 }).encode() + "trailing");
    ASSERT_TRUE(sid);
    EXPECT_EQ(sid->toString(), "S-1-5-18");
}

TEST(SidTest, MalformedBytesAreRefused)
{
    const std::string good = Sid(5, { 32, 544 }).encode();
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(Sid::decode(good.substr(0, length))) << length;
    std::string revision = good;
    revision[0] = 2;
    EXPECT_FALSE(Sid::decode(revision));
    // The padding supplies more than the 8 + 16 * 4 = 72 bytes that 16 sub-authorities need, so
    // the refusal must come from the limit of 15 and not from a short buffer.
    std::string tooMany = good + std::string(64, '\0');
    tooMany[1] = 16;
    EXPECT_FALSE(Sid::decode(tooMany));
}

TEST(SidTest, MalformedTextIsRefused)
{
    // The two large numbers are 2^32 and 2^48, each one past what its field can hold.
    for (const char* text : { "", "S-1-", "S-2-5-18", "s-1-5-18", "S-1-5-x", "S-1-5--1", "S-1-5-18-",
             "S-1-5-4294967296", "S-1-281474976710656", "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16" })
        EXPECT_FALSE(Sid::fromString(text)) << text;
    EXPECT_TRUE(Sid::fromString("S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15"));
}

} // namespace sid_test
