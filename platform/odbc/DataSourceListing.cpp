#include "platform/odbc/DataSourceListing.h"

#include "platform/odbc/OdbcText.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tw::odbc {

namespace {

class Environment {
public:
    Environment()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_handle))) {
            m_handle = SQL_NULL_HENV;
        }
    }
    ~Environment()
    {
        if (m_handle != SQL_NULL_HENV) {
            SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    SQLHENV handle() const { return m_handle; }

private:
    SQLHENV m_handle = SQL_NULL_HENV;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// The configuration files' bytes as text: UTF-8 where they are well-formed.
std::string textOf(std::string_view bytes)
{
    std::string text;
    assignFromNarrow(text, bytes, bytes.size());
    return text;
}

// What the installer reads for `section` and `key` of `file` (odbc.ini in the
// current configuration mode, or odbcinst.ini; no section: the sections'
// names, each ended by a NUL), read whole: a read that may have been cut is
// read again into a buffer twice as large until two reads agree, since the
// installer drops, without a word, the names that do not fit.
std::string profileText(const char* section, const char* key, const char* file)
{
    std::vector<char> buffer(16384);
    int length = -1;
    for (;;) {
        const int read
            = SQLGetPrivateProfileString(section, key, "", buffer.data(), static_cast<int>(buffer.size()), file);
        if (read < 0) {
            return {};
        }
        if (read == length || static_cast<size_t>(read) + 1 < buffer.size() / 2) {
            return std::string(buffer.data(), std::min(static_cast<size_t>(read), buffer.size() - 1));
        }
        length = read;
        buffer.assign(buffer.size() * 2, '\0');
    }
}

// The sections' names of `file`, in the file's order.
std::vector<std::string> sectionNames(const char* file)
{
    const std::string names = profileText(nullptr, nullptr, file);
    std::vector<std::string> sections;
    for (size_t start = 0; start < names.size();) {
        const size_t end = std::min(names.find('\0', start), names.size());
        if (end > start) {
            sections.push_back(names.substr(start, end - start));
        }
        start = end + 1;
    }
    return sections;
}

// The data sources of odbc.ini in `mode`, each with its driver, or its
// description where it names no driver, as SQLDataSources gives them. The
// names come from the installer itself: SQLDataSources reads them into a
// fixed 4 KB buffer and ends the listing, as if complete, where it is full,
// so a source further down the file was missing from every list and a
// caller took it for undefined.
Entries dataSources(UWORD mode)
{
    SQLSetConfigMode(mode);
    Entries entries;
    for (const std::string& name : sectionNames("odbc.ini")) {
        std::string description = profileText(name.c_str(), "Driver", "odbc.ini");
        if (description.empty()) {
            description = profileText(name.c_str(), "Description", "odbc.ini");
        }
        entries.emplace_back(textOf(name), textOf(description));
    }
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return entries;
}

} // namespace

DataSourceListing listDataSources(DataSourceScope scope)
{
    DataSourceListing listing;
    Environment environment;
    if (environment.handle() == SQL_NULL_HENV) {
        listing.error = "Cannot allocate handle via ::SQLAllocHandle()";
        return listing;
    }
    const SQLRETURN rc
        = SQLSetEnvAttr(environment.handle(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(rc)) {
        listing.error = "::SQLSetEnvAttr() error " + std::to_string(rc);
        return listing;
    }
    listing.started = true;
    const UWORD mode = scope == DataSourceScope::User ? ODBC_USER_DSN
        : scope == DataSourceScope::System            ? ODBC_SYSTEM_DSN
                                                      : ODBC_BOTH_DSN;
    Entries entries = dataSources(mode);
    for (auto& [name, description] : entries) {
        listing.names.push_back(std::move(name));
        listing.descriptions.push_back(std::move(description));
    }
    // The text a complete listing has always ended with.
    listing.error = "::SQLDataSources() error " + std::to_string(SQL_NO_DATA);
    return listing;
}

// The names come from the installer itself: SQLDrivers reads them into a
// fixed 1 KB buffer and ends, as if complete, where it is full, so a driver
// further down odbcinst.ini was not found.
std::vector<std::string> installedDrivers()
{
    std::vector<std::string> drivers;
    for (const std::string& name : sectionNames("odbcinst.ini")) {
        // The driver manager's own settings, not a driver.
        if (name != "ODBC") {
            drivers.push_back(textOf(name));
        }
    }
    return drivers;
}

std::optional<std::string> findDriver(std::string_view fragment)
{
    const std::string wanted = toLowerAscii(fragment);
    for (std::string& driver : installedDrivers()) {
        if (toLowerAscii(driver).find(wanted) != std::string::npos) {
            return std::move(driver);
        }
    }
    return std::nullopt;
}

} // namespace tw::odbc
