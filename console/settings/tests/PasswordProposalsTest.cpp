// The password generator's proposals over many draws: lengths, character
// classes, digit counts and the pronounceable words.

#include "console/settings/PasswordProposals.h"
#include "console/settings/CPronounceableWords.h"
#include "console/settings/PasswordRandom.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tw::settings {
namespace password_proposals_test {

// Draws many proposals from the password generator and checks rules that must hold for every draw,
// since no single result can be predicted. Syllable passwords and pronounceable words both come
// from GeneratePasswords, chosen by the words option. The word generator is also called directly
// to reach lengths and letter cases outside the options, and the random source and the spelling
// choice beneath it are tested on their own.
constexpr int kDraws = 400;
const QString kVowels = QStringLiteral("aeiouy");
const QString kConsonants = QStringLiteral("bcdfghjklmnpqrstvwxz");

TEST(PasswordProposalsTest, SyllablePasswordsKeepLengthClassesAndEveryDigitAskedFor)
{
    struct Row {
        int lengthIndex, digits, lower, upper;
        int length;
    };
    // The expected length is the larger of lengthIndex + 5 and the sum of the three minimums:
    // index 3 with 2 + 2 + 2 gives 8, while index 11 with 9 + 9 + 9 gives 27 rather than 16.
    const Row rows[] = {
        { 3, 2, 2, 2, 8 },
        { 0, 9, 0, 0, 9 },
        { 0, 0, 0, 0, 5 },
        { 3, 0, 0, 0, 8 },
        { 0, 0, 0, 9, 9 },
        { 11, 9, 9, 9, 27 },
        { 0, 3, 1, 1, 5 },
        { 2, 5, 0, 0, 7 },
    };
    for (const Row& row : rows) {
        const PwdGenOptions options { .words = false,
            .minDigits = row.digits,
            .minLower = row.lower,
            .minUpper = row.upper,
            .lengthIndex = row.lengthIndex };
        const QStringList passwords = GeneratePasswords(options, kDraws);
        ASSERT_EQ(passwords.size(), kDraws);
        for (const QString& password : passwords) {
            SCOPED_TRACE(password.toStdString());
            ASSERT_EQ(password.size(), row.length);
            int digits = 0;
            int upper = 0;
            for (qsizetype i = 0; i < password.size(); ++i) {
                const QChar c = password[i];
                if (c.isDigit()) {
                    ++digits;
                    continue;
                }
                upper += c.isUpper() ? 1 : 0;
                // Consonants stand at even positions and vowels at odd ones, counted from 0 over
                // the whole password: a digit takes the place of a letter and does not shift the
                // pattern behind it.
                const QString& letters = i % 2 == 1 ? kVowels : kConsonants;
                ASSERT_TRUE(letters.contains(c.toLower()));
            }
            EXPECT_EQ(digits, row.digits);
            EXPECT_EQ(upper, row.upper);
        }
    }
}

TEST(PasswordProposalsTest, TwoDigitsFormAPairUnlessTheFirstLandsAtTheEnd)
{
    const PwdGenOptions options { .words = false, .minDigits = 2, .minLower = 0, .minUpper = 0, .lengthIndex = 3 };
    int paired = 0;
    for (const QString& password : GeneratePasswords(options, kDraws)) {
        QList<qsizetype> positions;
        for (qsizetype i = 0; i < password.size(); ++i) {
            if (password[i].isDigit())
                positions.append(i);
        }
        ASSERT_EQ(positions.size(), 2) << password.toStdString();
        // A first digit on the last place has no right-hand neighbour, so the second one goes
        // elsewhere. The positions are collected in ascending order, which is why that last place
        // shows up as positions[1].
        if (positions[1] == positions[0] + 1)
            ++paired;
        else
            EXPECT_EQ(positions[1], password.size() - 1) << password.toStdString();
    }
    EXPECT_GT(paired, kDraws / 2);
}

TEST(PasswordProposalsTest, WordsHaveTheirLengthOrOneMoreAndACapital)
{
    for (const int lengthIndex : { 0, 3, 11 }) {
        const PwdGenOptions options { .words = true, .lengthIndex = lengthIndex };
        const QStringList words = GeneratePasswords(options, kDraws);
        ASSERT_EQ(words.size(), kDraws);
        for (const QString& word : words) {
            SCOPED_TRACE(word.toStdString());
            EXPECT_GE(word.size(), lengthIndex + 5);
            EXPECT_LE(word.size(), lengthIndex + 6);
            EXPECT_TRUE(word[0].isUpper());
            EXPECT_EQ(word.mid(1), word.mid(1).toLower());
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-zA-Z]+$")).match(word).hasMatch());
        }
    }
    QStringList clamped;
    // Generate appends to the list, so the first 50 words belong to this call and the next 50 to
    // the one below. Lengths 1 and 99 are pulled to 4 and 31, and the last number but one
    // argument, 0 or 2, selects capitals or small letters.
    CPronounceableWords::Generate(1, 50, 0, clamped);
    CPronounceableWords::Generate(99, 50, 2, clamped);
    ASSERT_EQ(clamped.size(), 100);
    for (qsizetype i = 0; i < clamped.size(); ++i) {
        const int length = i < 50 ? 4 : 31;
        EXPECT_GE(clamped[i].size(), length);
        EXPECT_LE(clamped[i].size(), length + 1);
        EXPECT_EQ(clamped[i], i < 50 ? clamped[i].toUpper() : clamped[i].toLower());
    }
}

TEST(PasswordProposalsTest, EarlierSpellingsAreLikelierAndTheLastIsNeverChosen)
{
    std::vector<int> counts(3, 0);
    // Going through every value DrawRandom can return, 0 to 32767, once makes the counts exact
    // instead of a matter of chance.
    for (int r = 0; r < 32768; ++r)
        ++counts[static_cast<std::size_t>(CPronounceableWords::PickSpelling(3, r))];
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(CPronounceableWords::PickSpelling(1, 12345), 0);
}

TEST(PasswordProposalsTest, RandomNumbersStayInTheirRange)
{
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = DrawRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        // Without this, a source that fills only the lower half of the range would pass the bounds
        // checks.
        sawHigh = sawHigh || r >= 16384;
        const int below = RandomBelow(7);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 7);
    }
    EXPECT_TRUE(sawHigh);
}

} // namespace password_proposals_test
} // namespace tw::settings
