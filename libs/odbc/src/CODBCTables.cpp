#include "libs/odbc/src/CODBCTables.h"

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

} // namespace tw::odbc
