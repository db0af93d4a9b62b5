/*
 * Registers a system data source for a SQLite file, after checking that ODBC can be used and its
 * driver is installed. Each failure returns 0 with its own message.
 */
#include "libs/odbc/src/DataSourceFunctions.h"

#include "platform/odbc/DataSourceInstaller.h"
#include "platform/odbc/DataSourceListing.h"

#include <sql.h>

#include <cerrno>
#include <optional>

namespace tw::odbc {

int createSystemDsn(std::string_view name, std::string_view description, std::string_view file, std::string& error)
{
    error.clear();
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        error = "Error " + std::to_string(errno) + " in SQLAllocEnv()";
        return 0;
    }
    // The environment was allocated only to see that it can be; nothing below uses it.
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    const std::optional<std::string> driver = findDriver("sqlite3");
    if (!driver) {
        error = "SQLite3 ODBC driver not found.";
        return 0;
    }
    const std::string dsn(name);
    const Status written = writeDataSource(DataSourceScope::System, dsn, *driver,
        { { "Description", std::string(description) }, { "Database", std::string(file) } });
    if (written) {
        return 1;
    }
    error = "Error adding System DSN \"" + dsn + "\"";
    std::string_view messages = written.message();
    // Joins the lines of the message with commas: "a\nb\n" adds ", a, b". The last newline leaves
    // an empty rest, which ends the loop without an empty item.
    while (!messages.empty()) {
        const size_t end = messages.find('\n');
        error += ", " + std::string(messages.substr(0, end));
        messages = end == std::string_view::npos ? std::string_view() : messages.substr(end + 1);
    }
    return 0;
}

} // namespace tw::odbc
