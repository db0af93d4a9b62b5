#pragma once
// The columns of one table, from the catalogue function SQLColumns. The
// table name is matched literally (its "_" and "%" are escaped). Integers
// the driver leaves NULL read as the bindings' NULL markers, except SCALE
// and RADIX, which read as -1.

#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

class CODBCColumns {
public:
    struct Row {
        std::string qualifier;
        std::string owner;
        std::string tableName;
        std::string columnName;
        long dataType = 0;
        std::string typeName;
        long precision = 0;
        long length = 0;
        long scale = 0;
        long radix = 0;
        long nullable = 0;
        std::string remarks;
    };

    struct List {
        bool supported = false; // false when the driver does not offer SQLColumns
        std::vector<Row> rows;
    };

    static Result<List> read(OdbcConnection& connection, std::string_view table);
};

} // namespace tw::odbc
