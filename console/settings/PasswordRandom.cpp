/*
 * Draws 15-bit numbers from the system generator and scales them down to the range asked for.
 */
#include "console/settings/PasswordRandom.h"

#include <QRandomGenerator>

namespace tw::settings {

int DrawRandom()
{
    return static_cast<int>(QRandomGenerator::system()->bounded(32768u));
}

int RandomBelow(int n)
{
    return static_cast<int>(DrawRandom() * static_cast<double>(n) / 32768.0);
}

} // namespace tw::settings
