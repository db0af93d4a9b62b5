/*
 * Builds a password from separate random draws, each picking one character of a fixed alphabet.
 */
#include "console/setup/GeneratedPassword.h"

#include "console/settings/PasswordRandom.h"

namespace tw::setup {

QString GeneratePassword()
{
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    // Less the terminating zero, which a draw could otherwise pick.
    constexpr int kAlphabetSize = int(sizeof(kAlphabet)) - 1;
    QString password;
    for (int i = 0; i < kGeneratedLength; ++i)
        password += QLatin1Char(kAlphabet[settings::RandomBelow(kAlphabetSize)]);
    return password;
}

} // namespace tw::setup
