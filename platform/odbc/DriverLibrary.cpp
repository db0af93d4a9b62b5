#include "platform/odbc/DriverLibrary.h"

#include "platform/odbc/ConnectText.h"

#include <odbcinst.h>

#include <algorithm>

namespace tw::odbc {

namespace driver_library {

// The setting `key` of `section` in `file`; empty when it is not set.
std::string profileValue(const std::string& section, const char* key, const char* file)
{
    char value[4096] = {};
    const int length = SQLGetPrivateProfileString(section.c_str(), key, "", value, sizeof(value), file);
    return length > 0 ? std::string(value, std::min(static_cast<std::size_t>(length), sizeof(value) - 1))
                      : std::string();
}

// The library of the odbcinst.ini driver `name`; empty when none is set.
// A 64-bit driver manager reads Driver64 before Driver.
std::string installedLibrary(const std::string& name)
{
    std::string library = profileValue(name, "Driver64", "odbcinst.ini");
    return library.empty() ? profileValue(name, "Driver", "odbcinst.ini") : library;
}

// `value` without the braces around it, which the driver manager drops.
std::string unbraced(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

} // namespace driver_library

std::optional<std::string> driverLibrary(std::string_view connect)
{
    using namespace driver_library;
    if (const auto driver = connectValue(connect, "DRIVER")) {
        const std::string name = unbraced(*driver);
        std::string library = installedLibrary(name);
        return library.empty() ? name : library;
    }
    const auto dsn = connectValue(connect, "DSN");
    if (!dsn) {
        return std::nullopt;
    }
    // A data source's Driver setting is a library path or a driver's name.
    std::string library = profileValue(unbraced(*dsn), "Driver", "odbc.ini");
    if (!library.empty() && library.front() != '/') {
        library = installedLibrary(library);
    }
    if (library.empty()) {
        return std::nullopt;
    }
    return library;
}

} // namespace tw::odbc
