/*
 * Pins down the Blowfish CBC wrapper against known ciphertexts and against its own rules for keys
 * and lengths. Buffers are transformed in place, so a test keeps or rebuilds the plaintext for
 * comparison. A key has to be set before any data call, either as raw bytes or as text, and the
 * two forms are compared with each other to show which bytes a text key really consists of.
 */
#include "common/net/Blowfish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::net {
namespace blowfish_test {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte and accepts either case. A single digit left at the end is dropped,
// and text that does not start as a hex number makes std::stoul throw.
Bytes fromHex(std::string_view hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// The terminating zero is not included, so the length is exactly the number of characters.
Bytes fromText(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Computed once with
//   openssl enc -provider legacy -provider default -bf-cbc -nopad -K <key> -iv 3A71C40E9B52E86D
// (the command line tool takes 16-byte keys only).
struct KnownAnswer {
    const char* name;
    Bytes key;
    Bytes plain;
    Bytes cipher;
};

// GoogleTest finds this by its name and prints the case's label instead of dumping the byte
// vectors.
void PrintTo(const KnownAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

class BlowfishKnownAnswer : public testing::TestWithParam<KnownAnswer> { };

TEST_P(BlowfishKnownAnswer, EncryptsAndDecryptsLikeOpenSslEnc)
{
    const KnownAnswer& answer = GetParam();
    CBlowfish blowfish;
    ASSERT_TRUE(blowfish.SetKey(answer.key.data(), answer.key.size()));

    Bytes buffer = answer.plain;
    ASSERT_TRUE(blowfish.Encrypt(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, answer.cipher);
    // Decrypting the ciphertext in the same buffer, with the same object, shows that encryption
    // left no chaining state behind that would disturb it.
    ASSERT_TRUE(blowfish.Decrypt(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, answer.plain);
}

// The last argument names each test after its case. Such names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(OpenSslEnc, BlowfishKnownAnswer,
    testing::Values(KnownAnswer { "TwoBlocks", fromHex("000102030405060708090A0B0C0D0E0F"),
                        fromText("0123456789ABCDEF"), fromHex("3bd3e1d79e8efc8c59020863b05a0152") },
        KnownAnswer {
            "ZeroBlock", fromHex("000102030405060708090A0B0C0D0E0F"), Bytes(8, 0), fromHex("ebf814da7b703a7c") },
        KnownAnswer { "FiveBlocksChained", fromText("0123456789abcdef"),
            fromText("The quick brown fox jumps over the lazy."),
            fromHex("ac07907a29b7eca109ce09cca11edd9710e20fd804196e98d6d40183cddb5e680d18e8fa10d8e9d4") }),
    [](const testing::TestParamInfo<KnownAnswer>& info) { return std::string(info.param.name); });

TEST(Blowfish, KeyTextIncludesItsTerminatingZero)
{
    // 15 characters and the zero byte make a 16-byte key the command line tool can check.
    const Bytes expected = fromHex("f8c147b3ae7de5805d04ad66535729c1");
    CBlowfish byText;
    byText.SetKeyText("TWSVRabcdefghij");
    Bytes buffer = fromText("challenge bytes!");
    ASSERT_TRUE(byText.Encrypt(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, expected);

    CBlowfish byBytes;
    // The same 15 characters without the zero form a different key, so the two ways of setting a
    // key are not interchangeable for text.
    const std::string withoutZero = "TWSVRabcdefghij";
    byBytes.SetKey(withoutZero.data(), withoutZero.size());
    Bytes other = fromText("challenge bytes!");
    byBytes.Encrypt(other.data(), other.size());
    EXPECT_NE(other, expected);
}

TEST(Blowfish, KeyTextIsConvertedToWindows1252)
{
    CBlowfish byText;
    byText.SetKeyText("\xE2\x82\xAC\xC3\xA9"); // "€é": bytes 80 E9 in Windows-1252
    CBlowfish byBytes;
    // The five UTF-8 bytes become two, and the terminating zero is added after conversion, giving
    // a key of three bytes.
    const Bytes ansi = { 0x80, 0xE9, 0x00 };
    byBytes.SetKey(ansi.data(), ansi.size());

    Bytes a(16, 0x5A), b(16, 0x5A);
    byText.Encrypt(a.data(), a.size());
    byBytes.Encrypt(b.data(), b.size());
    EXPECT_EQ(a, b);
}

TEST(Blowfish, VariableKeyLengthsFollowTheStandardSchedule)
{
    // Published Blowfish key-schedule vectors (ECB, plaintext FEDCBA9876543210, key
    // prefixes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677). The first CBC
    // block is E(P xor IV), so the plaintext is pre-mixed with the vector.
    const Bytes keyMaterial = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const Bytes iv = fromHex("3A71C40E9B52E86D");
    const Bytes plain = fromHex("FEDCBA9876543210");
    const std::vector<std::pair<std::size_t, const char*>> vectors = { { 1, "F9AD597C49DB005E" },
        { 8, "E87A244E2CC85E82" }, { 16, "93142887EE3BE15C" }, { 17, "03429E838CE2D14B" }, { 24, "05044B62FA52D080" } };
    for (const auto& [length, cipher] : vectors) {
        CBlowfish blowfish;
        blowfish.SetKey(keyMaterial.data(), length);
        Bytes block(8);
        // Encryption mixes the vector in again and so cancels this step: the first byte FE xor 3A
        // is C4, and C4 xor 3A is FE once more. The cipher then sees the bare plaintext, as in
        // ECB.
        for (std::size_t i = 0; i < 8; ++i)
            block[i] = plain[i] ^ iv[i];
        blowfish.Encrypt(block.data(), block.size());
        EXPECT_EQ(block, fromHex(cipher)) << "key length " << length;
    }
}

TEST(Blowfish, EveryCallStartsFromTheFixedVector)
{
    CBlowfish blowfish;
    blowfish.SetKey("key", 3);
    Bytes first = fromText("sixteen bytes!!!");
    // Both buffers start equal. If the second call chained on from the first one's last block,
    // their results would differ.
    Bytes second = first;
    blowfish.Encrypt(first.data(), first.size());
    blowfish.Encrypt(second.data(), second.size());
    EXPECT_EQ(first, second);
}

TEST(Blowfish, LengthsThatAreNotMultiplesOfEightAreRefusedUntouched)
{
    CBlowfish blowfish;
    blowfish.SetKey("key", 3);
    // 7 is short of one block, and 12 is one block and a half: the complete first block must not
    // be processed before the length is refused.
    for (std::size_t length : { 7u, 12u }) {
        Bytes buffer(length, 0x11);
        EXPECT_FALSE(blowfish.Encrypt(buffer.data(), buffer.size()));
        EXPECT_FALSE(blowfish.Decrypt(buffer.data(), buffer.size()));
        EXPECT_EQ(buffer, Bytes(length, 0x11));
    }
    // Zero counts as a multiple of eight, so an empty buffer succeeds with nothing to do.
    Bytes empty;
    EXPECT_TRUE(blowfish.Encrypt(empty.data(), 0));
}

TEST(Blowfish, KeysBeyondSeventyTwoBytesActAsTheirFirstSeventyTwo)
{
    // The schedule mixes the key into 18 words of 4 bytes, which is where 72 comes from. The 73rd
    // byte here is 72 * 7 + 1 = 505, stored as 249.
    Bytes key(73);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    CBlowfish longKey, cutKey;
    longKey.SetKey(key.data(), 73);
    cutKey.SetKey(key.data(), 72);
    Bytes a(24, 3), b(24, 3);
    longKey.Encrypt(a.data(), a.size());
    cutKey.Encrypt(b.data(), b.size());
    EXPECT_EQ(a, b);
}

TEST(Blowfish, AnUnkeyedObjectRefusesToWork)
{
    CBlowfish blowfish;
    // An empty key is refused and leaves the object unkeyed.
    EXPECT_FALSE(blowfish.SetKey("", 0));
    EXPECT_FALSE(blowfish.IsKeyed());
    // Eight bytes would be a valid length, so the refusal can only come from the missing key.
    Bytes buffer(8, 1);
    EXPECT_FALSE(blowfish.Encrypt(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, Bytes(8, 1));
}

} // namespace blowfish_test
} // namespace tw::net
