/*
 * Reads the driver's table list and looks a table name up in it, so that a quoted name matches the
 * catalogue's own case. A driver without SQLTables gives an empty list rather than an error, and
 * the lookup then hands the name back as given.
 */
#include "libs/odbc/src/CODBCTables.h"

#include "platform/codec/CharClass.h"
#include "platform/odbc/CatalogueRowReader.h"
#include "platform/odbc/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

Result<std::vector<CODBCTables::Row>> CODBCTables::read(OdbcConnection& connection)
{
    if (!connection.supportsFunction(SQL_API_SQLTABLES)) {
        return std::vector<Row>();
    }
    Statement statement(connection);
    if (Status status = statement.tables("'TABLE'"); !status) {
        return status;
    }
    return readCatalogueRows<Row>(statement, [](CatalogueRowReader& reader) {
        return Row { reader.text(1), reader.text(2), reader.text(3), reader.text(4), reader.text(5) };
    });
}

std::string CODBCTables::spelling(OdbcConnection& connection, std::string_view table)
{
    std::string name(table);
    // A driver that does not answer counts as case-sensitive, so the catalogue is searched.
    if (connection.infoShort(SQL_QUOTED_IDENTIFIER_CASE).value_or(SQL_IC_SENSITIVE) != SQL_IC_SENSITIVE) {
        return name;
    }
    auto rows = read(connection);
    if (!rows) {
        return name;
    }
    const std::string* other = nullptr;
    int others = 0;
    // The walk goes on after a match in another case, as an exact one may follow. For "Stock", a
    // lone "stock" is returned, but "stock" beside "STOCK" makes others 2 and "Stock" stays.
    for (const Row& row : *rows) {
        if (row.name == table) {
            return name;
        }
        if (text::EqualsNoCaseAscii(row.name, table)) {
            other = &row.name;
            ++others;
        }
    }
    return others == 1 ? *other : name;
}

} // namespace tw::odbc
