#pragma once
// What the password generator proposes: its five options, kept in the
// settings store, and the passwords they give.
//
// Syllable mode: a password of max(lengthIndex + 5, digits + lower + upper)
// characters that alternates consonants (even indexes) and vowels (odd
// indexes), with exactly `minDigits` digits (placed in adjacent pairs where
// the next position is free), `minLower` letters kept lower case and
// `minUpper` letters made upper case on positions of their own. Words mode:
// pronounceable words of lengthIndex + 5 letters (or one more), capitalised.

#include <QString>
#include <QStringList>

namespace tw::settings {

class CSettingsStore;

struct PwdGenOptions {
    bool words = true;
    int minDigits = 2;
    int minLower = 2;
    int minUpper = 2;
    int lengthIndex = 3; // the length is lengthIndex + 5

    // Read from the store, the built-in values above as defaults.
    static PwdGenOptions Load(const CSettingsStore& store);
    void Save(CSettingsStore& store) const;
};

QString BuildSyllablePassword(const PwdGenOptions& options);
// `rows` proposals in the mode the options choose.
QStringList GeneratePasswords(const PwdGenOptions& options, int rows);

} // namespace tw::settings
