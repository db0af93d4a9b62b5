/*
 * Creates a table from a compact column list unless the data source already has one of that name.
 * The column sizes are checked first, before a connection is opened; then the catalogue is
 * searched, and only for a new table are the driver's type names looked up and the CREATE TABLE
 * text built and run. The result is 1 on success and 0 with the reason in the error text.
 */
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/CatalogueOperations.h"
#include "libs/odbc/src/ColumnList.h"
#include "libs/odbc/src/DataSourceTypeMap.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/codec/CharClass.h"
#include "platform/odbc/OdbcConnection.h"

namespace tw::odbc {

namespace {

// "TEXT()" with size 40 gives "TEXT(40)"; without a size the parentheses go,
// since no dialect takes an empty pair.
std::string sizedType(std::string type, const std::string& size)
{
    const size_t parentheses = type.find("()");
    // A type name without "()" comes back unchanged, and its size is dropped.
    if (parentheses != std::string::npos) {
        type.replace(parentheses, 2, size.empty() ? "" : "(" + size + ")");
    }
    return type;
}

} // namespace

int createTable(const DataSource& source, std::string_view table, std::string_view specification,
    std::string& statement, std::string& error)
{
    statement.clear();
    error.clear();
    const std::vector<ColumnDefinition> columns = parseColumnList(specification);
    for (const ColumnDefinition& column : columns) {
        // The size goes into the SQL text unquoted, unlike the names, so nothing but a numeric
        // size may get past this check.
        if (!column.size.empty() && !isValidColumnSize(column.size)) {
            error = "Invalid size \"" + column.size + "\" for column " + column.name;
            return 0;
        }
    }
    OdbcConnection connection;
    if (!OpenDataSource(connection, source, error)) {
        return 0;
    }
    auto tables = CODBCTables::read(connection);
    if (!tables) {
        error = FlattenErrorText(tables.status().message());
        return 0;
    }
    for (const CODBCTables::Row& row : *tables) {
        if (text::EqualsNoCaseAscii(row.name, table)) {
            // An existing table counts as success whatever its columns are; the statement stays
            // empty, which tells this case from a creation.
            return 1;
        }
    }
    auto types = DataSourceTypeMap::forDataSource(source.connectText(), connection);
    if (!types) {
        error = FlattenErrorText(types.status().message());
        return 0;
    }
    std::string definitions;
    for (const ColumnDefinition& column : columns) {
        definitions += (definitions.empty() ? "" : ", ") + connection.quoteNewIdentifier(column.name) + " "
            + sizedType((*types)->typeFor(column.type), column.size);
    }
    // Set before execution, so the caller also has the text of a statement that failed.
    statement = "CREATE TABLE " + connection.quoteNewIdentifier(table) + " (" + definitions + ")";
    std::string message;
    if (!ExecuteStatement(connection, "Create Table", statement, message)) {
        error = "Error creating table \"" + std::string(table) + "\" - " + message;
        return 0;
    }
    return 1;
}

} // namespace tw::odbc
