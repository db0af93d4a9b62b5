#pragma once
// CPronounceableWords: words built from a table of speech sounds, each sound
// spelled one of its ways (earlier spellings more likely; the last spelling
// of a sound with several is never chosen). A consonant-like sound is always
// followed by a vowel-like one of another kind; a vowel-like sound after a
// consonant is followed by a second vowel-like sound one time in ten.

#include <QStringList>

namespace tw::settings {

class CPronounceableWords {
public:
    // Capitalisation: 0 or 4 every letter upper case; 1 or 5 the first letter
    // upper case; 2 or 3 every letter lower case; anything else unchanged.
    static constexpr int kCapitaliseFirst = 5;

    // Appends `count` words to `words`, each of `length` letters (taken as 4
    // below 4 and 31 above 31) or one more.
    static void Generate(int length, int count, int capitalisation, QStringList& words);

    // The index of one of `spellings` spellings; `r` is a random draw.
    static int PickSpelling(int spellings, int r);

private:
    static QString BuildWord(int length);
};

} // namespace tw::settings
