/*
 * Builds made-up, speakable words by drawing sounds at random from a vowel table and a consonant
 * table. Generate clamps the length, gets each word from BuildWord and then sets the letter case.
 * BuildWord picks the next table from the kinds of the last two sounds, and PickSpelling turns one
 * more draw into a spelling.
 */
#include "console/settings/CPronounceableWords.h"

#include "console/settings/PasswordRandom.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

namespace tw::settings {
namespace {

struct Sound {
    int kind; // 0 consonant-like; 1, 2, 3 vowel-like
    std::initializer_list<const char*> spellings;
};

const std::array<Sound, 13> kVowelSounds = { {
    { 2, { "a" } },
    { 1, { "a", "ae", "ai" } },
    { 2, { "e" } },
    { 1, { "e", "ee", "ie" } },
    { 2, { "i", "e" } },
    { 1, { "i", "ai" } },
    { 3, { "i", "ei" } },
    { 2, { "o", "a", "ah" } },
    { 1, { "o", "oh" } },
    { 2, { "oo", "u" } },
    { 1, { "oo", "w" } },
    { 0, { "th" } },
    { 2, { "u" } },
} };

const std::array<Sound, 23> kConsonantSounds = { {
    { 0, { "b" } },
    { 0, { "ch" } },
    { 0, { "d" } },
    { 0, { "f", "ph", "gh" } },
    { 0, { "g" } },
    { 0, { "h" } },
    { 0, { "j", "g" } },
    { 0, { "k", "c" } },
    { 0, { "l" } },
    { 0, { "m" } },
    { 0, { "n" } },
    { 0, { "ng" } },
    { 0, { "p" } },
    { 0, { "qu" } },
    { 0, { "r" } },
    { 0, { "s", "c" } },
    { 0, { "sh", "s" } },
    { 0, { "t" } },
    { 0, { "th" } },
    { 1, { "u", "oo" } },
    { 0, { "v" } },
    { 0, { "x" } },
    { 0, { "y" } },
} };

constexpr int kNoKind = -1;

} // namespace

// Counts back from the end by a truncated square root, which favours the earlier spellings. With 3
// spellings, r modulo 9 gives index 1 for 0 to 2 and index 0 for 3 to 8; with 2 the result is 0
// throughout. Needs at least one spelling and a non-negative r.
int CPronounceableWords::PickSpelling(int spellings, int r)
{
    if (spellings == 1)
        return 0;
    const int index = spellings - static_cast<int>(std::sqrt(static_cast<double>(r % (spellings * spellings) + 1))) - 1;
    return index < 0 || index >= spellings ? 0 : index;
}

QString CPronounceableWords::BuildWord(int length)
{
    std::span<const Sound> table
        = DrawRandom() % 10 < 4 ? std::span<const Sound>(kVowelSounds) : std::span<const Sound>(kConsonantSounds);
    int previousKind = kNoKind;
    int kindBefore = kNoKind;
    bool restrict = false;
    QString word;
    // Spellings have one or two letters, so a word that stands at 7 of 8 letters may end with 9.
    while (word.size() < length) {
        const Sound* sound = &table[static_cast<std::size_t>(DrawRandom()) % table.size()];
        // The restriction applies only to the vowel table, whose kinds 0 to 3 leave another kind
        // to find. After a consonant it also rejects that table's "th", which is of kind 0.
        while (restrict && sound->kind == previousKind)
            sound = &table[static_cast<std::size_t>(DrawRandom()) % table.size()];
        const int count = static_cast<int>(sound->spellings.size());
        word += QLatin1String(sound->spellings.begin()[PickSpelling(count, DrawRandom())]);
        kindBefore = previousKind;
        previousKind = sound->kind;
        // After "b" (kind 0) a vowel-table sound must follow; after "b", "a" (0, then 2) one
        // follows only when the draw ends in 5; after two vowel-like sounds, or one that opens the
        // word, the consonant table is next.
        bool vowelNext = false;
        if (sound->kind == 0)
            vowelNext = true;
        else if (kindBefore == kNoKind || (kindBefore & 3) != 0)
            vowelNext = false;
        else
            vowelNext = DrawRandom() % 10 == 5;
        table = vowelNext ? std::span<const Sound>(kVowelSounds) : std::span<const Sound>(kConsonantSounds);
        restrict = vowelNext;
    }
    return word;
}

void CPronounceableWords::Generate(int length, int count, int capitalisation, QStringList& words)
{
    const int letters = length <= 4 ? 4 : (length > 31 ? 31 : length);
    for (int i = 0; i < count; ++i) {
        QString word = BuildWord(letters);
        switch (capitalisation) {
        case 0:
        case 4:
            word = word.toUpper();
            break;
        case 1:
        case 5:
            // The lower limit of 4 letters guarantees that there is a first letter to change.
            word[0] = word[0].toUpper();
            break;
        case 2:
        case 3:
            word = word.toLower();
            break;
        default:
            break;
        }
        words.append(word);
    }
}

} // namespace tw::settings
