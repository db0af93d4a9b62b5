/*
 * Checks the conversion between the sixteen bytes of an installation key, held as two halves, and
 * the base 32 text that people type. One known text pins the format, and pseudo-random keys then
 * show that building and parsing undo each other. The remaining tests set out what a typed text
 * may vary in and what makes it invalid.
 */
#include "common/security/InstallationKey.h"

#include <gtest/gtest.h>

#include <random>

namespace tw::security {
namespace installation_key_test {

using Half = CInstallationKey::Half;

constexpr Half kFirst = { 1, 2, 3, 4, 5, 6, 7, 8 };
constexpr Half kSecond = { 9, 10, 11, 12, 13, 14, 15, 16 };
// Bytes 1..16: base 32 of the block computed independently of this code.
constexpr std::string_view kShown = "AEBA-GBAF-A2DS-SCJL-BNGA-4DSR-CCEA";

TEST(InstallationKeyTest, BuildsTheShownTextOfKnownBytes)
{
    const CInstallationKey key(kFirst, kSecond);
    EXPECT_TRUE(key.IsValid());
    // The text is plain base 32 from the first byte on: bytes 1 to 5 are 40 bits, which in groups
    // of five are 0, 4, 1, 0, 6, 1, 0, 5, or AEBA-GBAF.
    EXPECT_EQ(key.GetText(), kShown);
}

TEST(InstallationKeyTest, ParsingTheShownTextGivesTheSameBytes)
{
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 generator(7);
    for (int round = 0; round < 200; ++round) {
        Half first {}, second {};
        for (auto& byte : first)
            byte = static_cast<std::uint8_t>(generator());
        for (auto& byte : second)
            byte = static_cast<std::uint8_t>(generator());
        const CInstallationKey built(first, second);
        ASSERT_EQ(built.GetText().size(), CInstallationKey::kShownLength);
        const CInstallationKey parsed(built.GetText());
        ASSERT_TRUE(parsed.IsValid()) << built.GetText();
        Half parsedFirst {}, parsedSecond {};
        parsed.GetHalves(parsedFirst, parsedSecond);
        EXPECT_EQ(parsedFirst, first);
        EXPECT_EQ(parsedSecond, second);
        // A parsed key gives one group more than a built one. That longer text is not accepted as
        // input, as the test of wrong lengths shows.
        EXPECT_EQ(parsed.GetText(), built.GetText() + "-AAAA");
    }
}

TEST(InstallationKeyTest, ParseAcceptsLowerCaseAndAnySeparator)
{
    std::string lower(kShown);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(CInstallationKey(lower).IsValid());

    std::string dotted(kShown);
    dotted[4] = '.';
    // Offsets 4 and 29 are the first and last separators. Even a letter passes there, so
    // separators are known by their place and not by their character.
    dotted[29] = 'x';
    const CInstallationKey parsed(dotted);
    ASSERT_TRUE(parsed.IsValid());
    EXPECT_EQ(parsed.KeyId(), kFirst);
    EXPECT_EQ(parsed.CipherHalf(), kSecond);
}

// The 28 symbols carry 140 bits, 12 more than the key's 128. The last symbol lies wholly in those
// extra bits, so changing it leaves the sixteen bytes as they were, and the text must still be
// refused.
TEST(InstallationKeyTest, WrongLengthsAndTyposAreInvalid)
{
    const std::string shown(kShown);
    const std::string cases[] = {
        shown.substr(0, 33), shown + "A",
        shown + "-AAAA", // the full text typed by a user
        "",
        "AEBA-GBAF-A2DS-SCJL-BNGA-4DSR-CCEB", // one symbol changed
        "AEBA-GBAF-A2DS-SCJL-BNGA-4DSR-CCE0", // a digit zero for a symbol
        "AEBA-GBAF-A2DS-SCJL-BNGO-4DSR-CCEA", // the letter O for a symbol
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(CInstallationKey(text).IsValid()) << text;
}

TEST(InstallationKeyTest, AllZeroBytesAreAllLetterA)
{
    const CInstallationKey key(Half {}, Half {});
    EXPECT_EQ(key.GetText(), "AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA");
    EXPECT_TRUE(CInstallationKey(key.GetText()).IsValid());
}

} // namespace installation_key_test
} // namespace tw::security
