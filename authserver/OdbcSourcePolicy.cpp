/*
 * Decides whether a client's data source or connection string may be used, and lists the files and
 * ports that belong to the registered data sources. Everything is derived from the driver
 * manager's own configuration and read anew on each call, so a changed registration counts from
 * the next call on and no state is shared. CheckDataSource() splits the connection string into
 * attributes and holds them against the registered names and file values; an empty return means
 * accepted. The listing functions draw on the same lookups and return each entry once.
 */
#include "authserver/OdbcSourcePolicy.h"

#include "common/text/StringUtilities.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "platform/odbc/DataSourceListing.h"

#include <odbcinst.h>

// Where the driver manager finds its files: exported by libodbcinst, but
// declared only in its own headers.
extern "C" {
// C linkage carries no parameter types, so a declaration that differs from the library's would
// still link. The caller supplies the buffers.
char* odbcinst_system_file_path(char* buffer);
char* odbcinst_system_file_name(char* buffer);
BOOL _odbcinst_SystemINI(char* fileName, BOOL verify);
BOOL _odbcinst_UserINI(char* fileName, BOOL verify);
}

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <strings.h>
#include <vector>

namespace tw::authserver {
namespace {

constexpr std::string_view kNotRegisteredText = "The data source is not registered on the Authorization Server.";
constexpr std::string_view kRefusedText
    = "The connection string may only name drivers and data sources registered on the Authorization Server, "
      "and no files but theirs.";
// Keywords whose value names a database file for the file-based drivers.
constexpr std::array<const char*, 2> kFileKeys = { "DATABASE", "DBQ" };

// Splits a list of NUL-terminated entries that ends at an empty one: "a", NUL, "b", NUL, NUL gives
// "a" and "b". A null list gives no entries.
std::vector<std::string> splitList(const char* list)
{
    std::vector<std::string> entries;
    for (const char* entry = list; entry && *entry; entry += std::char_traits<char>::length(entry) + 1)
        entries.emplace_back(entry);
    return entries;
}

// Driver and data source names match whatever their case, unlike file values, which
// CheckDataSource() compares exactly.
bool containsIgnoringCase(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(),
        [&name](const std::string& entry) { return strcasecmp(entry.c_str(), name.c_str()) == 0; });
}

// Gathers the user data sources first and then the system ones. A name registered in both appears
// twice, which is why the listing functions drop duplicates themselves.
std::vector<std::string> registeredDataSources()
{
    std::vector<std::string> names;
    for (const char* kind : { "user", "system" }) {
        char* list = nullptr;
        char* descriptions = nullptr;
        char error[512] = {};
        if (ODBCListAllDataSources(kind, &list, &descriptions, error) > 0) {
            const std::vector<std::string> found = splitList(list);
            names.insert(names.end(), found.begin(), found.end());
        }
        // The names have been copied by now, so both lists can go back to the library, whatever
        // the call returned.
        ODBCFreeString(list);
        ODBCFreeString(descriptions);
    }
    return names;
}

// One piece of a connection string. A piece without "=" has its text in `key` and an empty
// `value`.
struct Attribute {
    std::string key;
    std::string value;
};

// "key=value;key={value};..." with "}}" standing for "}" inside braces.
std::vector<Attribute> attributesOf(std::string_view connect)
{
    // For "DSN=a;DRIVER={x;y}}z};foo" the result is DSN with "a", DRIVER with "x;y}z" and foo with
    // an empty value.
    std::vector<Attribute> attributes;
    std::size_t at = 0;
    while (at < connect.size()) {
        Attribute attribute;
        const std::size_t equals = connect.find('=', at);
        const std::size_t semicolon = connect.find(';', at);
        // A semicolon before the next "=" ends a piece that has no value. Without this test
        // "foo;DSN=a" would give the single key "foo;DSN".
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            attribute.key = std::string(
                connect.substr(at, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - at));
            at = semicolon == std::string_view::npos ? connect.size() : semicolon + 1;
        } else {
            attribute.key = std::string(connect.substr(at, equals - at));
            at = equals + 1;
            if (at < connect.size() && connect[at] == '{') {
                // Inside braces a semicolon is plain text. The doubled-brace test must come before
                // the single one, or "}}" would end the value early. A value whose brace is never
                // closed runs to the end of the string.
                for (++at; at < connect.size(); ++at) {
                    if (connect[at] == '}' && at + 1 < connect.size() && connect[at + 1] == '}') {
                        attribute.value += '}';
                        ++at;
                    } else if (connect[at] == '}') {
                        ++at;
                        break;
                    } else {
                        attribute.value += connect[at];
                    }
                }
            }
            // Takes the whole plain value, or whatever follows a closing brace: "{a}b" gives "ab".
            // Without a further semicolon `end` is the string's size, and `at` moves past it and
            // ends the loop.
            const std::size_t end = std::min(connect.find(';', at), connect.size());
            attribute.value += std::string(connect.substr(at, end - at));
            at = end + 1;
        }
        attribute.key = std::string(text::TrimAscii(attribute.key, " "));
        attribute.value = std::string(text::TrimAscii(attribute.value, " "));
        // Drops the empty pieces that ";;" or a closing semicolon leave behind.
        if (!attribute.key.empty() || !attribute.value.empty())
            attributes.push_back(std::move(attribute));
    }
    return attributes;
}

bool is(const std::string& key, const char* name)
{
    return strcasecmp(key.c_str(), name) == 0;
}

// CheckDataSource() treats these keywords apart, because their values may hold a path if it is a
// registered one.
bool isFileKey(const std::string& key)
{
    return std::any_of(kFileKeys.begin(), kFileKeys.end(), [&key](const char* name) { return is(key, name); });
}

// One setting of a section of odbc.ini or odbcinst.ini; empty when not set.
std::string profileValue(const std::string& section, const char* key, const char* file)
{
    char value[4096] = {};
    // The empty default makes a missing setting and one set to nothing look alike to the callers.
    if (SQLGetPrivateProfileString(section.c_str(), key, "", value, sizeof value, file) <= 0)
        return {};
    return value;
}

// The file-valued settings of the registered data sources, as written.
std::vector<std::string> registeredFileValues()
{
    // Only non-empty values are added, and RegisteredDatabaseFiles() relies on that when it calls
    // front().
    std::vector<std::string> values;
    for (const std::string& dsn : registeredDataSources())
        for (const char* key : kFileKeys)
            if (std::string value = profileValue(dsn, key, "odbc.ini"); !value.empty())
                values.push_back(std::move(value));
    return values;
}

// Adds a path once, and only if it is absolute and names a regular file. A bare library name such
// as "libx.so" is therefore skipped. The error_code overload turns a failed lookup into false
// instead of an exception.
void addExistingFile(std::vector<std::string>& files, const std::string& path)
{
    std::error_code error;
    if (!path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, error)
        && std::find(files.begin(), files.end(), path) == files.end())
        files.push_back(path);
}

} // namespace

std::vector<std::string> RegisteredDatabaseFiles()
{
    std::vector<std::string> files;
    // Unlike addExistingFile(), this does not ask whether the file exists, so a registered
    // database that is not there yet is still listed. Relative values are left out.
    for (const std::string& value : registeredFileValues())
        if (value.front() == '/' && std::find(files.begin(), files.end(), value) == files.end())
            files.push_back(value);
    return files;
}

// Collects the driver manager's ini files and the driver and setup libraries they name. Whatever a
// lookup yields goes through addExistingFile(), so a missing file or an unset value simply adds
// nothing.
std::vector<std::string> OdbcConfigurationFiles()
{
    std::vector<std::string> files;
    char folder[4097] = {};
    char name[4097] = {};
    char systemIni[4097] = {};
    char userIni[4097] = {};
    const char* systemFolder = odbcinst_system_file_path(folder);
    const char* driversName = odbcinst_system_file_name(name);
    // Folder and file name come from separate calls, so the path is joined only when both
    // succeeded.
    if (systemFolder && driversName)
        addExistingFile(files, std::string(systemFolder) + "/" + driversName);
    if (_odbcinst_SystemINI(systemIni, 0))
        addExistingFile(files, systemIni);
    if (_odbcinst_UserINI(userIni, 0))
        addExistingFile(files, userIni);
    for (const std::string& driver : odbc::installedDrivers())
        for (const char* key : { "Driver", "Setup" })
            addExistingFile(files, profileValue(driver, key, "odbcinst.ini"));
    // The Driver setting of a data source may be a library path or the name of an installed
    // driver. Only a path passes addExistingFile(); the libraries of named drivers come from the
    // loop above.
    for (const std::string& dsn : registeredDataSources())
        addExistingFile(files, profileValue(dsn, "Driver", "odbc.ini"));
    return files;
}

std::vector<std::uint16_t> RegisteredPorts()
{
    std::vector<std::uint16_t> ports;
    for (const std::string& dsn : registeredDataSources()) {
        const std::string value = profileValue(dsn, "Port", "odbc.ini");
        std::uint16_t port = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
        // The whole value must be a number from 1 to 65535. "5432" is taken; "5432x" stops before
        // the end, "70000" does not fit 16 bits, and an empty value is no number.
        if (error == std::errc() && end == value.data() + value.size() && port != 0
            && std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    return ports;
}

// Returns the refusal text, or an empty string when the source is accepted.
std::string CheckDataSource(std::string_view dsn, std::string_view connect)
{
    // Without a connection string the source is named by `dsn` alone, so that must be a registered
    // name.
    if (connect.empty()) {
        const std::string name(dsn);
        // The characters ";", "{" and "}" have a meaning in connection strings: a name such as
        // "a;DBQ=x" would read as two attributes.
        if (name.find_first_of(";{}") != std::string::npos || !containsIgnoringCase(registeredDataSources(), name))
            return std::string(kNotRegisteredText);
        return {};
    }
    for (const Attribute& attribute : attributesOf(connect)) {
        if (isFileKey(attribute.key)) {
            const std::vector<std::string> files = registeredFileValues();
            // The value must be spelled exactly as in odbc.ini. Another spelling of the same path,
            // or one in other case, is refused.
            if (std::find(files.begin(), files.end(), attribute.value) == files.end())
                return std::string(kRefusedText);
            // Skips the checks below, since a registered file value normally holds the slashes
            // that they refuse.
            continue;
        }
        // Outside the file keywords a slash or backslash in key or value is refused, whatever the
        // keyword: "DRIVER=/tmp/x.so" fails here, and so does a password such as "a/b".
        const bool path = attribute.value.find_first_of("/\\") != std::string::npos
            || attribute.key.find_first_of("/\\") != std::string::npos;
        // These keywords name a file even when the value has no slash, so they are refused for any
        // value.
        const bool fileKey = is(attribute.key, "FILEDSN") || is(attribute.key, "SAVEFILE");
        // The key is tested first, so the installed drivers are listed only for a DRIVER
        // attribute; the DSN test below works the same way.
        const bool badDriver
            = is(attribute.key, "DRIVER") && !containsIgnoringCase(odbc::installedDrivers(), attribute.value);
        const bool badSource
            = is(attribute.key, "DSN") && !containsIgnoringCase(registeredDataSources(), attribute.value);
        if (path || fileKey || badDriver || badSource)
            return std::string(kRefusedText);
    }
    return {};
}

} // namespace tw::authserver
