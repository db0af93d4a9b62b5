/*
 * Asks the driver for its types and turns each result row into a Row; a failed request is returned
 * as its status.
 */
#include "libs/odbc/src/CODBCTypeInfo.h"

#include "platform/odbc/CatalogueRowReader.h"
#include "platform/odbc/OdbcConnection.h"

namespace tw::odbc {

Result<std::vector<CODBCTypeInfo::Row>> CODBCTypeInfo::read(OdbcConnection& connection, SQLSMALLINT sqlType)
{
    Statement statement(connection);
    if (Status status = statement.typeInfo(sqlType); !status) {
        return status;
    }
    return readCatalogueRows<Row>(statement, [](CatalogueRowReader& reader) {
        // The values fill Row by position, and many neighbours are plain integers, so a swapped
        // pair would still compile.
        return Row { reader.text(1), reader.shortInteger(2), reader.longInteger(3), reader.text(4), reader.text(5),
            reader.text(6), reader.shortInteger(7), reader.shortInteger(8), reader.shortInteger(9),
            reader.shortInteger(10), reader.shortInteger(11), reader.shortInteger(12), reader.text(13),
            reader.shortInteger(14), reader.shortInteger(15) };
    });
}

} // namespace tw::odbc
