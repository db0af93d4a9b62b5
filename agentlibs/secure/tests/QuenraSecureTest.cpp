/*
 * Checks the Blowfish and MD5 exports through the built shared library, so the exported names and
 * the C calling interface are covered as well. The plain exports are called through helpers with
 * buffers of exactly the size they assume; the bounded ones are called directly with chosen
 * capacities. Fixed answers pin the output format, and the remaining cases probe padding, key
 * length, odd input and buffer limits.
 */
#include "agentlibs/secure/QuenraSecure.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/net/Md5Digest.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/SharedLibrary.h"

namespace quenra_secure_test {

using Crypt = void (*)(const char*, const char*, char*);
using DigestFunction = void (*)(const char*, char*);
using BoundedCrypt = size_t (*)(const char*, const char*, char*, size_t);
using BoundedDigest = size_t (*)(const char*, char*, size_t);

// The exports are looked up afresh for each test. The function pointers are valid only while
// m_library is alive, so it belongs to the fixture and not to SetUp.
class QuenraSecureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        encrypt = m_library.entry<Crypt>("EncryptBlowfish");
        decrypt = m_library.entry<Crypt>("DecryptBlowfish");
        digest = m_library.entry<DigestFunction>("EncryptMD5");
        encryptBounded = m_library.entry<BoundedCrypt>("EncryptBlowfishBounded");
        decryptBounded = m_library.entry<BoundedCrypt>("DecryptBlowfishBounded");
        digestBounded = m_library.entry<BoundedDigest>("EncryptMD5Bounded");
        // A missing export ends the test here, before a null pointer is called.
        ASSERT_TRUE(encrypt && decrypt && digest && encryptBounded && decryptBounded && digestBounded);
    }

    std::string Encrypt(const std::string& key, const std::string& plain)
    {
        // The filler has no NUL in it, so the text read back ends only where the export ended it.
        std::vector<char> output(QUENRA_SECURE_BLOWFISH_OUTPUT, 'x');
        encrypt(key.c_str(), plain.c_str(), output.data());
        return output.data();
    }
    std::string Decrypt(const std::string& key, const std::string& cipher)
    {
        std::vector<char> output(QUENRA_SECURE_BLOWFISH_OUTPUT, 'x');
        decrypt(key.c_str(), cipher.c_str(), output.data());
        return output.data();
    }
    std::string Digest(const std::string& text)
    {
        std::vector<char> output(QUENRA_SECURE_MD5_OUTPUT, 'x');
        digest(text.c_str(), output.data());
        return output.data();
    }

    const tw::testsupport::SharedLibrary m_library { QUENRA_SECURE_LIBRARY };
    Crypt encrypt = nullptr;
    Crypt decrypt = nullptr;
    DigestFunction digest = nullptr;
    BoundedCrypt encryptBounded = nullptr;
    BoundedCrypt decryptBounded = nullptr;
    BoundedDigest digestBounded = nullptr;
};

// openssl enc -provider legacy -provider default -bf-cbc -nopad
//   -K 736563726574206b6579207465787400 -iv 3A71C40E9B52E86D
// over the text, its NUL and zero padding: the key text "secret key text"
// and its zero byte are exactly the 16 key bytes openssl takes.
struct KnownAnswer {
    std::string plain;
    std::string cipher;
};

TEST_F(QuenraSecureTest, EncryptsLikeOpenSslEnc)
{
    const KnownAnswer answers[] = {
        { "", "10A0F15000CA9DD8" },
        { "hello", "D6CD57635865D955" },
        { "abcdefgh", "85B19A112CBB551C89BF5EDC1A187373" },
    };
    for (const KnownAnswer& answer : answers) {
        EXPECT_EQ(Encrypt("secret key text", answer.plain), answer.cipher) << answer.plain;
        EXPECT_EQ(Decrypt("secret key text", answer.cipher), answer.plain) << answer.plain;
    }
}

TEST_F(QuenraSecureTest, CipherLengthFollowsThePadding)
{
    // Digits are twice the text plus its NUL, rounded up to 8: 7 characters make 8 bytes and 16
    // digits, 8 make 9, so 16 bytes and 32 digits. 2039 make 2040 bytes, already a multiple of 8,
    // and 4080 digits.
    const std::pair<std::size_t, std::size_t> lengths[]
        = { { 0, 16 }, { 7, 16 }, { 8, 32 }, { 15, 32 }, { 2039, 4080 } };
    for (const auto& [plain, digits] : lengths)
        EXPECT_EQ(Encrypt("k", std::string(plain, 'a')).size(), digits) << plain;
}

TEST_F(QuenraSecureTest, DecryptReadsLowerCaseOddAndForeignDigits)
{
    const std::string cipher = Encrypt("key", "text");
    std::string lower = cipher;
    // tolower takes an int in the range of unsigned char, hence the inner cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Decrypt("key", lower), "text");
    // A wrong key or no hexadecimal at all decrypts to whatever the bytes
    // give, without failing; an odd digit count reads the last digit alone.
    EXPECT_NO_THROW(Decrypt("other", cipher));
    EXPECT_NO_THROW(Decrypt("key", "zz"));
    // "text" and its NUL fill one block, 16 digits. The seventeenth digit adds a ninth byte, and
    // the input is rounded up to two blocks.
    EXPECT_NO_THROW(Decrypt("key", cipher + "7"));
}

TEST_F(QuenraSecureTest, KeysAgreeingInTheirFirst72BytesEncryptAlike)
{
    // Built by appending: the optimiser warns falsely about a concatenation.
    const auto key = [](std::size_t length, const char* end) {
        std::string text(length, 'k');
        text += end;
        return text;
    };
    // The keys first differ at byte 73, which Blowfish does not use.
    EXPECT_EQ(Encrypt(key(72, "one"), "text"), Encrypt(key(72, "two"), "text"));
    // Here they differ at byte 72, the last one that counts.
    EXPECT_NE(Encrypt(key(71, "a"), "text"), Encrypt(key(71, "b"), "text"));
}

TEST_F(QuenraSecureTest, DigestIsTheSaltedMd5OfTheBytes)
{
    // The fixed digests pin the salt: if it changed, the comparison further down would still
    // agree, since both sides would change together. Even the empty text has a digest of its own.
    const std::pair<std::string, std::string> digests[] = {
        { "", "114B-BD93-F2EE-3CFA-8596-9BE3-2011-9E19" },
        { "abc", "2075-0C00-1201-63C1-43D0-0031-C9F5-E995" },
        { "h\xC3\xA9", "7EBD-EF7D-0019-797C-D882-35E7-DC8D-43F3" },
    };
    for (const auto& [text, expected] : digests)
        EXPECT_EQ(Digest(text), expected) << text;
    // The same digest as the system's own, over the same bytes.
    tw::net::CMd5Digest md5;
    // InitSalted has to come before Update, as it feeds the phrases that precede the text.
    md5.InitSalted();
    md5.Update("abc", 3);
    EXPECT_EQ(Digest("abc"), tw::net::CMd5Digest::FormatText(md5.Final()));
}

// Without MD5 from OpenSSL the digest is the empty text, never zeros passed
// off as the digest nor an exception thrown into the caller's C.
TEST_F(QuenraSecureTest, ADigestOpenSslRefusesIsTheEmptyText)
{
    {
        // Lasts for this block only; the digest after it shows that MD5 works again once the
        // object is gone.
        const tw::testsupport::FipsOnlyDefaults fipsOnly;
        // Without this check a setup that did not take effect would look like a fault in the
        // digest.
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_EQ(Digest("abc"), "");
        char digestText[40];
        // The needed size is 1, the NUL of the empty text.
        EXPECT_EQ(digestBounded("abc", digestText, sizeof digestText), 1u);
        EXPECT_EQ(digestText[0], '\0');
    }
    EXPECT_EQ(Digest("abc"), "2075-0C00-1201-63C1-43D0-0031-C9F5-E995");
}

TEST_F(QuenraSecureTest, BoundedExportsWriteOnlyWhatFits)
{
    const std::string plain(5000, 'p');
    // The 5000 characters and their NUL are 5001 bytes, rounded up by integer division to 5008.
    // That is 10,016 digits, and 10,017 bytes with the NUL.
    const std::size_t needed = (5001 + 7) / 8 * 8 * 2 + 1;
    // A capacity of 0 only asks for the size, so the output may be null.
    EXPECT_EQ(encryptBounded("k", plain.c_str(), nullptr, 0), needed);
    std::vector<char> exact(needed, 'x');
    EXPECT_EQ(encryptBounded("k", plain.c_str(), exact.data(), exact.size()), needed);
    EXPECT_EQ(std::string(exact.data()).size(), needed - 1);
    // One byte short: all digits would fit but not the NUL, so the buffer gets the empty text and
    // no cut-off cipher.
    std::vector<char> tooSmall(needed - 1, 'x');
    EXPECT_EQ(encryptBounded("k", plain.c_str(), tooSmall.data(), tooSmall.size()), needed);
    EXPECT_EQ(tooSmall[0], '\0');

    const std::string cipher(exact.data());
    std::vector<char> back(plain.size() + 1, 'x');
    // The size is 5001 and not 5008, because the result ends at the first zero byte and the
    // padding is not counted.
    EXPECT_EQ(decryptBounded("k", cipher.c_str(), back.data(), back.size()), plain.size() + 1);
    EXPECT_EQ(std::string(back.data()), plain);
    EXPECT_EQ(decryptBounded("k", cipher.c_str(), back.data(), plain.size()), plain.size() + 1);
    EXPECT_EQ(back[0], '\0');

    char digestText[40];
    EXPECT_EQ(digestBounded("abc", digestText, sizeof digestText), 40u);
    EXPECT_EQ(std::string(digestText), Digest("abc"));
    // 39 bytes hold the characters of the digest but not its NUL.
    EXPECT_EQ(digestBounded("abc", digestText, 39), 40u);
    EXPECT_EQ(digestText[0], '\0');
}

TEST_F(QuenraSecureTest, PlainExportsWriteTheEmptyTextPastTheirBuffers)
{
    // 2039 characters need 4081 bytes and fit into 4096. One more starts a new block: 2048 bytes,
    // 4096 digits and a NUL, one byte too many.
    EXPECT_EQ(Encrypt("k", std::string(2039, 'a')).size(), 4080u);
    EXPECT_EQ(Encrypt("k", std::string(2040, 'a')), "");
}

} // namespace quenra_secure_test
