#pragma once
// Opening the data source an export names and running one statement, with
// the messages the exports report.

#include <string>
#include <string_view>

namespace tw::odbc {

class OdbcConnection;

// The "data source" and "connect string" arguments of an export.
struct DataSource {
    std::string_view name;
    std::string_view connect;

    // The connect string when it is not empty, else "DSN=" + name.
    std::string connectText() const;
};

// Empties `error` and opens `source` on `connection` without a query
// time-out. On failure `error` holds "Error opening DSN "%s"" or
// "Error opening DSN "%s" - %s".
bool OpenDataSource(OdbcConnection& connection, const DataSource& source, std::string& error);

// Runs `sql` with a query time-out of 600 s. On failure `message` holds
// "Failed to %s - %s" with `action` and the database message.
bool ExecuteStatement(OdbcConnection& connection, std::string_view action, std::string_view sql, std::string& message);

// Refuses a filter longer than the 511 UTF-16 units the exports accept,
// with the reason in `error`.
bool acceptFilter(std::string_view filter, std::string& error);

// Runs `statement` on `source`: "SQL Error - [%s]" on failure.
int executeSql(const DataSource& source, std::string_view statement, std::string& error);

} // namespace tw::odbc
