#pragma once
// Connect strings as they may be shown: the values of PWD= and PASSWORD=
// (any case) replaced by "********". The string used to connect is never
// changed.

#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

// `connect` with every password value masked. A value runs to the next ";",
// or, when it begins with "{", to its closing "}" (a doubled "}}" inside
// included).
std::string maskPasswords(std::string_view connect);
// The value of the first attribute `key` (ASCII letters without regard to
// case) of `connect`, braces included; nullopt when it has none.
std::optional<std::string_view> connectValue(std::string_view connect, std::string_view key);
// Whether a data source can be named as "DSN=<name>": the driver manager and
// the driver end the name at its first ";", so "a;b" would open "a".
bool nameFitsConnectText(std::string_view dataSourceName);

} // namespace tw::odbc
