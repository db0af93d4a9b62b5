/*
 * Sends texts through the encryption library and back, compares a digest with a fixed one, and
 * checks failure where OpenSSL refuses MD5 or the library is hidden. Every call returns either its
 * text or a status with a message, so an empty text is never a sign of failure.
 */
#include "agentmodule/src/helperlibs/SecureCalls.h"

#include <gtest/gtest.h>
#include <string>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "testing/FipsOnlyDefaults.h"

namespace secure_calls_test {

using namespace tw::quenra;

using SecureCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(SecureCallsTest, TextsOfAnyLengthGoBothWays)
{
    for (const std::size_t length : { 0, 7, 8, 2039, 2040, 10000 }) {
        const std::string plain(length, 'q');
        const auto cipher = helperlibs::EncryptBlowfish(m_libraries.secure(), "key", plain);
        ASSERT_TRUE(cipher.isOk()) << cipher.status().message();
        // Padding adds 1 to 8 bytes to fill the last block of 8, and each byte becomes two
        // characters. Length 7 gives 15 / 8 = 1 block or 16 characters; length 8 gives 2 blocks or
        // 32.
        EXPECT_EQ(cipher->size(), (length + 8) / 8 * 16) << length;
        const auto back = helperlibs::DecryptBlowfish(m_libraries.secure(), "key", *cipher);
        ASSERT_TRUE(back.isOk());
        EXPECT_EQ(*back, plain) << length;
    }
}

TEST_F(SecureCallsTest, DigestIsThirtyNineCharacters)
{
    const auto digest = helperlibs::EncryptMD5(m_libraries.secure(), "abc");
    ASSERT_TRUE(digest.isOk());
    // Thirty-two hexadecimal digits in groups of four with seven dashes make 39 characters.
    EXPECT_EQ(*digest, "2075-0C00-1201-63C1-43D0-0031-C9F5-E995");
}

// Where OpenSSL refuses MD5 the call fails, rather than giving the script an
// empty digest as its answer.
TEST_F(SecureCallsTest, ADigestOpenSslRefusesFails)
{
    {
        const tw::testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        const auto digest = helperlibs::EncryptMD5(m_libraries.secure(), "abc");
        ASSERT_FALSE(digest.isOk());
        EXPECT_EQ(digest.status().message(), "The system's OpenSSL offers no MD5");
    }
    // The restriction ended with the block above, and a refusal must not be remembered by the
    // library object.
    EXPECT_TRUE(helperlibs::EncryptMD5(m_libraries.secure(), "abc").isOk());
}

TEST_F(SecureCallsTest, MissingLibraryFailsWithTheLoaderText)
{
    HideLibraries();
    const auto digest = helperlibs::EncryptMD5(m_libraries.secure(), "abc");
    ASSERT_FALSE(digest.isOk());
    EXPECT_EQ(digest.status().message(), "Cannot load library QUENRA_Secure.dll");
    EXPECT_FALSE(helperlibs::EncryptBlowfish(m_libraries.secure(), "k", "t").isOk());
}

} // namespace secure_calls_test
