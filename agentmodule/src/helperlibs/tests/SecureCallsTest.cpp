#include "agentmodule/src/helperlibs/SecureCalls.h"

#include <gtest/gtest.h>
#include <string>

#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace secure_calls_test {

using namespace tw::quenra;

class SecureCallsTest : public testing::Test {
protected:
    void SetUp() override { m_environment.set("TARNWELL_AGENTLIB_PATH", TW_AGENTLIB_PATH); }

    tw::testsupport::EnvironmentOverride m_environment;
    helperlibs::HelperLibraries m_libraries;
};

TEST_F(SecureCallsTest, TextsOfAnyLengthGoBothWays)
{
    for (const std::size_t length : { 0, 7, 8, 2039, 2040, 10000 }) {
        const std::string plain(length, 'q');
        const auto cipher = helperlibs::EncryptBlowfish(m_libraries.secure(), "key", plain);
        ASSERT_TRUE(cipher.isOk()) << cipher.status().message();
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
    EXPECT_EQ(*digest, "2075-0C00-1201-63C1-43D0-0031-C9F5-E995");
}

TEST_F(SecureCallsTest, MissingLibraryFailsWithTheLoaderText)
{
    const tw::testsupport::TempFolder empty("tw-secure");
    m_environment.set("TARNWELL_AGENTLIB_PATH", empty.path().string());
    helperlibs::HelperLibraries libraries;
    const auto digest = helperlibs::EncryptMD5(libraries.secure(), "abc");
    ASSERT_FALSE(digest.isOk());
    EXPECT_EQ(digest.status().message(), "Cannot load library QUENRA_Secure.dll");
    EXPECT_FALSE(helperlibs::EncryptBlowfish(libraries.secure(), "k", "t").isOk());
}

} // namespace secure_calls_test
