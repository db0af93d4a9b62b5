/*
 * Turns the five generator options into password proposals. GeneratePasswords hands words mode to
 * CPronounceableWords and otherwise calls BuildSyllablePassword once per row. That function first
 * lays out a vector of marks, one per character, in which digits and letters claim free positions,
 * and then draws a character for each mark. Layout and characters both draw from RandomBelow.
 */
#include "console/settings/PasswordProposals.h"

#include "console/settings/CPronounceableWords.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PasswordRandom.h"

#include <algorithm>
#include <vector>

namespace tw::settings {
namespace {

enum Slot { kPlain = 0, kDigit = 1, kLower = 2, kUpper = 3 };

const QString kWordsKey = QStringLiteral("CPwdGen::m_bWords");
const QString kDigitsKey = QStringLiteral("CPwdGen::m_nMinDigits");
const QString kLowerKey = QStringLiteral("CPwdGen::m_nMinLower");
const QString kUpperKey = QStringLiteral("CPwdGen::m_nMinUpper");
const QString kLengthKey = QStringLiteral("CPwdGen::m_nMinLength");

// Draws over the whole vector and draws again on a taken position. At least one mark must still be
// kPlain, or the loop would not end.
int drawFreePosition(const std::vector<int>& marks)
{
    int position = RandomBelow(static_cast<int>(marks.size()));
    while (marks[static_cast<std::size_t>(position)] != kPlain)
        position = RandomBelow(static_cast<int>(marks.size()));
    return position;
}

void markLetters(std::vector<int>& marks, int count, Slot slot)
{
    for (; count > 0; --count)
        marks[static_cast<std::size_t>(drawFreePosition(marks))] = slot;
}

} // namespace

PwdGenOptions PwdGenOptions::Load(const CSettingsStore& store)
{
    const PwdGenOptions defaults;
    return { .words = store.GetBool(kWordsKey, defaults.words),
        .minDigits = store.GetInt(kDigitsKey, defaults.minDigits),
        .minLower = store.GetInt(kLowerKey, defaults.minLower),
        .minUpper = store.GetInt(kUpperKey, defaults.minUpper),
        .lengthIndex = store.GetInt(kLengthKey, defaults.lengthIndex) };
}

void PwdGenOptions::Save(CSettingsStore& store) const
{
    store.SetBool(kWordsKey, words);
    store.SetInt(kDigitsKey, minDigits);
    store.SetInt(kLowerKey, minLower);
    store.SetInt(kUpperKey, minUpper);
    store.SetInt(kLengthKey, lengthIndex);
}

QString BuildSyllablePassword(const PwdGenOptions& options)
{
    static const QString kDigits = QStringLiteral("0123456789");
    static const QString kVowels = QStringLiteral("aeiouy");
    static const QString kConsonants = QStringLiteral("bcdfghjklmnpqrstvwxz");

    const int digits = std::max(options.minDigits, 0);
    const int lower = std::max(options.minLower, 0);
    const int upper = std::max(options.minUpper, 0);
    // The second bound leaves a position for every mark, which drawFreePosition relies on. The
    // default options give max(3 + 5, 2 + 2 + 2) = 8, so two marks stay plain; with 4 of each kind
    // the length is 12 and none does.
    const int length = std::max(options.lengthIndex + 5, digits + lower + upper);
    std::vector<int> marks(static_cast<std::size_t>(length), kPlain);

    // Digits come in adjacent pairs; only newly marked marks count, so a pair
    // that lands beside an earlier one still delivers every digit asked for.
    for (int owed = digits; owed > 0;) {
        const auto position = static_cast<std::size_t>(drawFreePosition(marks));
        marks[position] = kDigit;
        --owed;
        // At the last index, or beside a taken position, the digit stands alone and the loop draws
        // a new position for what is still owed.
        if (owed > 0 && position + 1 < marks.size() && marks[position + 1] == kPlain) {
            marks[position + 1] = kDigit;
            --owed;
        }
    }
    // A kLower mark yields the same kind of letter as a kPlain one; its effect is to hold the
    // position so that kUpper cannot take it.
    markLetters(marks, lower, kLower);
    markLetters(marks, upper, kUpper);

    QString password;
    password.reserve(length);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kDigit) {
            password += kDigits[RandomBelow(10)];
            continue;
        }
        // The parity is that of the index in the whole password, so digits do not shift the
        // pattern: with digits at 2 and 3, index 4 is again a consonant.
        const QChar letter = i % 2 == 1 ? kVowels[RandomBelow(6)] : kConsonants[RandomBelow(20)];
        password += marks[i] == kUpper ? letter.toUpper() : letter;
    }
    return password;
}

QStringList GeneratePasswords(const PwdGenOptions& options, int rows)
{
    QStringList passwords;
    if (options.words) {
        // Of the options, only lengthIndex counts here; the three minimum counts have no effect on
        // words.
        CPronounceableWords::Generate(options.lengthIndex + 5, rows, CPronounceableWords::kCapitaliseFirst, passwords);
        return passwords;
    }
    for (int row = 0; row < rows; ++row)
        passwords.append(BuildSyllablePassword(options));
    return passwords;
}

} // namespace tw::settings
