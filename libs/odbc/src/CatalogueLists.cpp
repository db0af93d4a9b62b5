/*
 * Lists tables or columns over a connection that lives for one call. The result is the row count,
 * or -1 on failure, and the caller's list is replaced only on success, so 0 means an empty list.
 */
#include "libs/odbc/src/CatalogueOperations.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/odbc/OdbcConnection.h"

namespace tw::odbc {

int listAllTables(const DataSource& source, std::vector<CODBCTables::Row>& tables, std::string& error)
{
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return -1;
    }
    auto rows = CODBCTables::read(connection);
    if (!rows) {
        error = FlattenErrorText(rows.status().message());
        return -1;
    }
    tables = std::move(*rows);
    return static_cast<int>(tables.size());
}

int listAllColumns(
    const DataSource& source, std::string_view table, std::vector<CODBCColumns::Row>& columns, std::string& error)
{
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return -1;
    }
    // The name is first put into the catalogue's case, since a column lookup under another case
    // could find nothing.
    auto list = CODBCColumns::read(connection, CODBCTables::spelling(connection, table));
    if (!list) {
        error = FlattenErrorText(list.status().message());
        return -1;
    }
    // Here -1 comes with an empty error, which OpenDataSource cleared.
    if (!list->supported) {
        return -1;
    }
    columns = std::move(list->rows);
    return static_cast<int>(columns.size());
}

} // namespace tw::odbc
