#pragma once
// Connect strings as they may be shown: the values of PWD= and PASSWORD=
// (any case) replaced by "********". The string used to connect is never
// changed.

#include <string>
#include <string_view>

namespace tw::odbc {

// `connect` with every password value masked. A value runs to the next ";",
// or, when it begins with "{", to its closing "}" (a doubled "}}" inside
// included).
std::string maskPasswords(std::string_view connect);

} // namespace tw::odbc
