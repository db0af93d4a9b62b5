#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "testing/FipsOnlyDefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tw::net {
namespace md5_digest_test {

// Expected texts computed with `openssl dgst -md5` over both phrases followed
// by the text in UTF-16LE (iconv -t UTF-16LE).
TEST(Md5Digest, DigestTextsOfKnownInputs)
{
    EXPECT_EQ(CMd5Digest::DigestText(""), "114B-BD93-F2EE-3CFA-8596-9BE3-2011-9E19");
    EXPECT_EQ(CMd5Digest::DigestText("abc"), "03AF-39F6-9088-9637-63F4-F9B5-0201-FC29");
    EXPECT_EQ(CMd5Digest::DigestText("Gr\xC3\xBC\xC3\x9F"
                                     "e \xE2\x82\xAC"),
        "EB1F-633A-FADD-B058-FE42-5161-E884-E850");
}

// A digest OpenSSL did not compute is never handed out: before, the zero
// bytes the context left came back as the digest of any text, so keys
// protected and session strings derived under it were the same everywhere.
TEST(Md5Digest, ADigestOpenSslRefusesThrowsRatherThanGivingZeros)
{
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_THROW((void)CMd5Digest::DigestText("abc"), std::runtime_error);
        EXPECT_THROW((void)CMd5Digest::DigestLines({ "ab", "c" }, 2), std::runtime_error);
    }
    EXPECT_EQ(CMd5Digest::DigestText("abc"), "03AF-39F6-9088-9637-63F4-F9B5-0201-FC29");
}

TEST(Md5Digest, PhrasesHaveTheirFixedLengths)
{
    EXPECT_EQ(kDigestPhrase1.size(), 31u);
    EXPECT_EQ(kDigestPhrase2.size(), 35u);
}

TEST(Md5Digest, TextIsEightLittleEndianWordsInUpperCaseHex)
{
    CMd5Digest::Bytes digest { 0x01, 0x23, 0xab, 0xcd };
    const std::string text = CMd5Digest::FormatText(digest);
    EXPECT_EQ(text, "2301-CDAB-0000-0000-0000-0000-0000-0000");
    EXPECT_EQ(text.size(), CMd5Digest::kTextLength);
    EXPECT_THAT(CMd5Digest::DigestText("any text"), ::testing::MatchesRegex("[0-9A-F]{4}(-[0-9A-F]{4}){7}"));
}

TEST(Md5Digest, EntriesAreJoinedWithoutSeparators)
{
    EXPECT_EQ(CMd5Digest::DigestLines({ "ab", "c" }, 2), CMd5Digest::DigestLines({ "abc" }, 1));
    EXPECT_EQ(CMd5Digest::DigestLines({ "ab", "c" }, 2), CMd5Digest::DigestText("abc"));
    EXPECT_EQ(CMd5Digest::DigestLines({ "ab", "c" }, 0), CMd5Digest::DigestText(""));
    EXPECT_EQ(CMd5Digest::DigestLines({ "ab", "c" }, 1), CMd5Digest::DigestText("ab"));
    EXPECT_EQ(CMd5Digest::DigestLines({ "ab" }, 5), CMd5Digest::DigestText("ab"));
}

TEST(Md5Digest, PlainStepsAreRfc1321)
{
    CMd5Digest md5;
    md5.Init();
    md5.Update("abc", 3);
    EXPECT_EQ(md5.Final(),
        (CMd5Digest::Bytes {
            0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72 }));
    // A context is reusable after Final.
    md5.InitSalted();
    md5.UpdateEntry("abc");
    EXPECT_EQ(CMd5Digest::FormatText(md5.Final()), CMd5Digest::DigestText("abc"));
}

} // namespace md5_digest_test
} // namespace tw::net
