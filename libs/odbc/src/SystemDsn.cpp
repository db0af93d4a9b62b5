#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/OdbcText.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "common/text/StringUtilities.h"

#include <cerrno>
#include <optional>

namespace tw::odbc {

namespace {

// The first installed driver whose description names the SQLite 3 driver.
std::optional<std::string> findSqliteDriver(SQLHENV environment)
{
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        SQLWCHAR description[1024] = {};
        SQLWCHAR attributes[2048] = {};
        SQLSMALLINT descriptionLength = 0;
        SQLSMALLINT attributesLength = 0;
        if (!SQL_SUCCEEDED(SQLDriversW(
                environment, direction, description, 1024, &descriptionLength, attributes, 2048, &attributesLength))) {
            return std::nullopt;
        }
        std::string name = fromWide(description);
        if (text::ContainsNoCase(name, "sqlite3")) {
            return name;
        }
    }
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

int createSystemDsn(std::string_view name, std::string_view description, std::string_view file, std::string& error)
{
    error.clear();
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        error = "Error " + std::to_string(errno) + " in SQLAllocEnv()";
        return 0;
    }
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    const std::optional<std::string> driver = findSqliteDriver(environment);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    if (!driver) {
        error = "SQLite3 ODBC driver not found.";
        return 0;
    }
    const std::string dsn(name);
    error = "Error adding System DSN \"" + dsn + "\"";
    // A line break would let a value add its own keys (such as Driver=) to odbc.ini.
    if (holdsLineBreak(name) || holdsLineBreak(description) || holdsLineBreak(file)) {
        error += ", values must not hold line breaks";
        return 0;
    }
    // The SQLite driver has no set-up routine on Linux, so the entry is written
    // through the installer's profile functions.
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    const bool written = SQLWriteDSNToIni(dsn.c_str(), driver->c_str())
        && SQLWritePrivateProfileString(dsn.c_str(), "Description", std::string(description).c_str(), "odbc.ini")
        && SQLWritePrivateProfileString(dsn.c_str(), "Database", std::string(file).c_str(), "odbc.ini");
    for (WORD record = 1; !written && record <= 8; ++record) {
        DWORD code = 0;
        char message[1024] = {};
        WORD length = 0;
        if (SQLInstallerError(record, &code, message, sizeof(message), &length) != SQL_SUCCESS) {
            break;
        }
        error += ", " + std::string(message);
    }
    // Restoring the mode clears the installer's error records, so it comes last.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    if (written) {
        error.clear();
    }
    return written ? 1 : 0;
}

} // namespace tw::odbc
