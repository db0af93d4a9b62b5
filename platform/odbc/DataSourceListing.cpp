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

// Grows `buffer` when `length` bytes did not fit; true when it grew.
bool grow(std::vector<SQLCHAR>& buffer, SQLSMALLINT length)
{
    if (length < 0 || static_cast<size_t>(length) < buffer.size()) {
        return false;
    }
    buffer.assign(static_cast<size_t>(length) + 1, 0);
    return true;
}

// Grows each of the two buffers whose value did not fit; true when either grew.
bool growBoth(
    std::vector<SQLCHAR>& first, SQLSMALLINT firstLength, std::vector<SQLCHAR>& second, SQLSMALLINT secondLength)
{
    const bool firstGrew = grow(first, firstLength);
    const bool secondGrew = grow(second, secondLength);
    return firstGrew || secondGrew;
}

// The configuration files' bytes as text: UTF-8 where they are well-formed.
std::string textOf(std::string_view bytes)
{
    std::string text;
    assignFromNarrow(text, bytes, bytes.size());
    return text;
}

// The text of a filled buffer.
std::string textOf(const std::vector<SQLCHAR>& buffer)
{
    return textOf(std::string_view(reinterpret_cast<const char*>(buffer.data())));
}

// Reads an enumeration (SQLDrivers) into `entries` until
// `enough` says stop or a call fails; returns the last code. The enumeration
// only goes forward, so a value longer than its buffer grows the buffer and
// starts the enumeration again past the entries already read.
// The narrow calls give the names as the configuration files hold them; the
// wide ones would widen each of their bytes, UTF-8 read as Latin-1.
template <typename Call, typename Enough>
SQLRETURN readWhole(SQLUSMALLINT firstDirection, Call call, Entries& entries, Enough enough)
{
    std::vector<SQLCHAR> first(256);
    std::vector<SQLCHAR> second(4096);
    size_t passed = 0;
    for (;;) {
        SQLSMALLINT firstLength = 0;
        SQLSMALLINT secondLength = 0;
        const SQLUSMALLINT direction = passed == 0 ? firstDirection : SQL_FETCH_NEXT;
        SQLRETURN rc = call(direction, first, firstLength, second, secondLength);
        if (rc == SQL_SUCCESS_WITH_INFO && growBoth(first, firstLength, second, secondLength)) {
            for (passed = 0; passed < entries.size(); ++passed) {
                rc = call(passed == 0 ? firstDirection : SQL_FETCH_NEXT, first, firstLength, second, secondLength);
                if (!SQL_SUCCEEDED(rc)) {
                    return rc;
                }
            }
            continue;
        }
        if (!SQL_SUCCEEDED(rc)) {
            return rc;
        }
        entries.emplace_back(textOf(first), textOf(second));
        ++passed;
        if (enough(entries.back())) {
            return rc;
        }
    }
}

// What the installer reads for `section` and `key` of odbc.ini in the current
// configuration mode (no section: the sections' names, each ended by a NUL),
// read whole: a read that may have been cut is read again into a buffer
// twice as large until two reads agree, since the installer drops, without
// a word, the names that do not fit.
std::string profileText(const char* section, const char* key)
{
    std::vector<char> buffer(16384);
    int length = -1;
    for (;;) {
        const int read
            = SQLGetPrivateProfileString(section, key, "", buffer.data(), static_cast<int>(buffer.size()), "odbc.ini");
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

// The data sources of odbc.ini in `mode`, each with its driver, or its
// description where it names no driver, as SQLDataSources gives them. The
// names come from the installer itself: SQLDataSources reads them into a
// fixed 4 KB buffer and ends the listing, as if complete, where it is full,
// so a source further down the file was missing from every list and a
// caller took it for undefined.
Entries dataSources(UWORD mode)
{
    SQLSetConfigMode(mode);
    const std::string names = profileText(nullptr, nullptr);
    Entries entries;
    for (size_t start = 0; start < names.size();) {
        const size_t end = std::min(names.find('\0', start), names.size());
        if (end > start) {
            const std::string name = names.substr(start, end - start);
            std::string description = profileText(name.c_str(), "Driver");
            if (description.empty()) {
                description = profileText(name.c_str(), "Description");
            }
            entries.emplace_back(textOf(name), textOf(description));
        }
        start = end + 1;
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

std::optional<std::string> findDriver(std::string_view fragment)
{
    Environment environment;
    if (environment.handle() == SQL_NULL_HENV) {
        return std::nullopt;
    }
    SQLSetEnvAttr(environment.handle(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    const std::string wanted = toLowerAscii(fragment);
    const auto holdsFragment = [&wanted](const std::pair<std::string, std::string>& entry) {
        return toLowerAscii(entry.first).find(wanted) != std::string::npos;
    };
    Entries entries;
    readWhole(
        SQL_FETCH_FIRST,
        [&environment](SQLUSMALLINT direction, std::vector<SQLCHAR>& description, SQLSMALLINT& descriptionLength,
            std::vector<SQLCHAR>& attributes, SQLSMALLINT& attributesLength) {
            return SQLDrivers(environment.handle(), direction, description.data(),
                static_cast<SQLSMALLINT>(description.size()), &descriptionLength, attributes.data(),
                static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
        },
        entries, holdsFragment);
    if (entries.empty() || !holdsFragment(entries.back())) {
        return std::nullopt;
    }
    return entries.back().first;
}

} // namespace tw::odbc
