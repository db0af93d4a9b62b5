/*
 * Opens a data source from its name or connect string and runs statements on it, turning database
 * failures into message text. executeSql shows the order: open, execute, then wrap the message;
 * its connection lasts for that one call.
 */
#include "libs/odbc/src/DataSource.h"

#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcText.h"

#include <sql.h>

namespace tw::odbc {

namespace {

constexpr unsigned kStatementTimeoutSeconds = 600;
constexpr size_t kMaxFilterUnits = 511;
constexpr size_t kMaxStatementMessage = 2047;

} // namespace

std::string DataSource::connectText() const
{
    return connect.empty() ? "DSN=" + std::string(name) : std::string(connect);
}

bool OpenDataSource(OdbcConnection& connection, const DataSource& source, std::string& error)
{
    error.clear();
    // The name becomes part of "DSN=name", where a ";" would end the value and begin another
    // keyword. With a connect string the name only appears in messages, so it is not checked.
    if (source.connect.empty() && !nameFitsConnectText(source.name)) {
        error = "Error opening DSN \"" + std::string(source.name) + "\" - a data source name must not hold \";\"";
        return false;
    }
    const Status status = connection.open(source.connectText());
    if (status) {
        connection.setQueryTimeout(0);
        return true;
    }
    error = "Error opening DSN \"" + std::string(source.name) + "\"";
    // With this code the message ends after the name, without a database text.
    if (status.code() != SQL_NO_DATA) {
        error += " - " + joinErrorLines(status.message());
    }
    return false;
}

bool ExecuteStatement(OdbcConnection& connection, std::string_view action, std::string_view sql, std::string& message)
{
    const unsigned previous = connection.queryTimeout();
    connection.setQueryTimeout(kStatementTimeoutSeconds);
    const Status status = connection.executeDirect(sql);
    // The earlier time-out is put back before the result is looked at, so it returns after a
    // failure too.
    connection.setQueryTimeout(previous);
    if (!status) {
        message = "Failed to " + std::string(action) + " - " + removeLineFeeds(status.message());
    }
    return status.isOk();
}

bool acceptFilter(std::string_view filter, std::string& error)
{
    // Length counts in UTF-16 units, not bytes: a character outside the basic plane takes two, so
    // 256 of them make 512 and are refused.
    const size_t units = utf16Length(filter);
    if (units <= kMaxFilterUnits) {
        return true;
    }
    error = "Filter is too long (" + std::to_string(units) + " characters, at most 511)";
    return false;
}

int executeSql(const DataSource& source, std::string_view statement, std::string& error)
{
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return 0;
    }
    std::string message;
    if (!ExecuteStatement(connection, "Execute SQL Statement", statement, message)) {
        // The cut applies to the inner message only, so the closing bracket is always present.
        error = "SQL Error - [" + std::string(cutUtf8(message, kMaxStatementMessage)) + "]";
        return 0;
    }
    return 1;
}

} // namespace tw::odbc
