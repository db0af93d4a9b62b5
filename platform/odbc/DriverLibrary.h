#pragma once
// The driver library that the driver manager loads for a connect string,
// found before connecting the way unixODBC finds it: a DRIVER= value names
// an odbcinst.ini driver (its Driver64 setting, else its Driver one) or,
// when no driver has that name, the library itself; without DRIVER=, the
// DSN= value's Driver setting in odbc.ini (the user's file before the
// system one) is a library path or the name of an odbcinst.ini driver.
// Reads the configuration through the installer's profile functions in
// the installer's present configuration mode, which it leaves as it is;
// any thread.

#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

// The library file `connect` loads; nullopt when the connect string names
// neither a driver nor a data source the configuration defines.
std::optional<std::string> driverLibrary(std::string_view connect);

} // namespace tw::odbc
