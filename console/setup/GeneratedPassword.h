#pragma once
// Passwords for the default accounts: kGeneratedLength characters drawn
// from the system's cryptographic generator over letters and digits that
// cannot be taken for one another (no 0, O, o, 1, l, I), about 90 bits.

#include <QString>

namespace tw::setup {

inline constexpr int kGeneratedLength = 16;

QString GeneratePassword();

} // namespace tw::setup
