/*
 * Reads the description of a table's columns through SQLColumns into a list of plain rows.
 */
#include "libs/odbc/src/CODBCColumns.h"

#include "platform/odbc/CatalogueRowReader.h"
#include "platform/odbc/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

Result<CODBCColumns::List> CODBCColumns::read(OdbcConnection& connection, std::string_view table)
{
    List list;
    // A driver without the function is no error: the caller gets an empty list with `supported`
    // false.
    if (!connection.supportsFunction(SQL_API_SQLCOLUMNS)) {
        return list;
    }
    list.supported = true;
    Statement statement(connection);
    if (Status status = statement.columns(connection.literalPattern(table)); !status) {
        return status;
    }
    // The numbers are SQLColumns' result columns, read in ascending order, which is also the order
    // of Row's members.
    auto rows = readCatalogueRows<Row>(statement, [](CatalogueRowReader& reader) {
        return Row { reader.text(1), reader.text(2), reader.text(3), reader.text(4), reader.shortInteger(5),
            reader.text(6), reader.longInteger(7), reader.longInteger(8), reader.shortInteger(9, -1),
            reader.shortInteger(10, -1), reader.shortInteger(11), reader.text(12) };
    });
    if (!rows) {
        return rows.status();
    }
    list.rows = std::move(*rows);
    return list;
}

} // namespace tw::odbc
