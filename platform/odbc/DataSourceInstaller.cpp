#include "platform/odbc/DataSourceInstaller.h"

#include <odbcinst.h>

#include <string_view>

namespace tw::odbc {

namespace {

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The installer trims the blanks at both ends of a name or value: a data
// source "main " is stored as a second "[main]", a database "/srv/a.db "
// as "/srv/a.db".
bool hasEdgeBlank(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    return !text.empty()
        && (blanks.find(text.front()) != std::string_view::npos || blanks.find(text.back()) != std::string_view::npos);
}

std::string installerMessages()
{
    std::string messages;
    for (WORD record = 1; record <= 8; ++record) {
        DWORD code = 0;
        char message[1024] = {};
        WORD length = 0;
        if (SQLInstallerError(record, &code, message, sizeof(message), &length) != SQL_SUCCESS) {
            break;
        }
        messages += (messages.empty() ? "" : "\n") + std::string(message);
    }
    return messages;
}

// Whether odbc.ini holds `value` under `key` of data source `name`.
bool holdsValue(const std::string& name, const std::string& key, const std::string& value)
{
    // One byte more than the value, so that a longer stored value differs.
    std::string stored(value.size() + 2, '\0');
    const int length = SQLGetPrivateProfileString(
        name.c_str(), key.c_str(), "", stored.data(), static_cast<int>(stored.size()), "odbc.ini");
    return length >= 0 && std::string_view(stored.data(), static_cast<std::size_t>(length)) == value;
}

} // namespace

Status writeDataSource(DataSourceScope scope, const std::string& name, const std::string& driver,
    const std::vector<std::pair<std::string, std::string>>& attributes)
{
    // A line break would let a value add its own keys (such as Driver=) to odbc.ini.
    bool lineBreak = holdsLineBreak(name) || holdsLineBreak(driver);
    for (const auto& [key, value] : attributes) {
        lineBreak = lineBreak || holdsLineBreak(key) || holdsLineBreak(value);
    }
    if (lineBreak) {
        return Status::error("values must not hold line breaks");
    }
    bool edgeBlank = hasEdgeBlank(name) || hasEdgeBlank(driver);
    for (const auto& [key, value] : attributes) {
        edgeBlank = edgeBlank || hasEdgeBlank(key) || hasEdgeBlank(value);
    }
    if (edgeBlank) {
        return Status::error("values must not begin or end with blanks");
    }
    SQLSetConfigMode(scope == DataSourceScope::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    bool written = SQLWriteDSNToIni(name.c_str(), driver.c_str());
    for (const auto& [key, value] : attributes) {
        written = written && SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "odbc.ini");
    }
    std::string messages = written ? std::string() : installerMessages();
    // The installer rewrites the file in place and says nothing of a write
    // that fails (a full disk): what it reports written is read back.
    bool stored = written && holdsValue(name, "Driver", driver);
    for (const auto& [key, value] : attributes)
        stored = stored && holdsValue(name, key, value);
    if (written && !stored)
        messages = "the data source could not be stored in odbc.ini";
    // Restoring the mode clears the installer's error records, so it comes last.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return stored ? Status::ok() : Status::error(messages);
}

} // namespace tw::odbc
