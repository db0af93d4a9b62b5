#include "platform/odbc/DataSourceInstaller.h"

#include <odbcinst.h>

#include <string_view>

namespace tw::odbc {

namespace {

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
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
    SQLSetConfigMode(scope == DataSourceScope::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    bool written = SQLWriteDSNToIni(name.c_str(), driver.c_str());
    for (const auto& [key, value] : attributes) {
        written = written && SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "odbc.ini");
    }
    const std::string messages = written ? std::string() : installerMessages();
    // Restoring the mode clears the installer's error records, so it comes last.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return written ? Status::ok() : Status::error(messages);
}

} // namespace tw::odbc
