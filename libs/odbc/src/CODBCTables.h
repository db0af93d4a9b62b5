#pragma once
// The tables of a data source, from the catalogue function SQLTables with
// the table type 'TABLE'.

#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

class CODBCTables {
public:
    struct Row {
        std::string qualifier;
        std::string owner;
        std::string name;
        std::string type;
        std::string remarks;
    };

    // No rows when the driver does not offer SQLTables.
    static Result<std::vector<Row>> read(OdbcConnection& connection);

    // The catalogue's name for `table` where quoted names match in their case
    // only (PostgreSQL lists a table made as Stock as stock): the table named
    // exactly, else the one table whose name differs only in case, else
    // `table` itself.
    static std::string spelling(OdbcConnection& connection, std::string_view table);
};

} // namespace tw::odbc
