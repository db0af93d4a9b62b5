#pragma once
// The tables of a data source, from the catalogue function SQLTables with
// the table type 'TABLE'.

#include "base/Result.h"

#include <string>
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
};

} // namespace tw::odbc
