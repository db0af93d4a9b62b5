#pragma once
// The driver's data types, from SQLGetTypeInfo. Integers the driver leaves
// NULL read as the bindings' NULL markers.

#include "base/Result.h"

#include <sqltypes.h>

#include <string>
#include <vector>

namespace tw::odbc {

class OdbcConnection;

class CODBCTypeInfo {
public:
    // In the column order of the ODBC type-information result.
    struct Row {
        std::string typeName;
        long dataType = 0;
        long precision = 0;
        std::string literalPrefix;
        std::string literalSuffix;
        std::string createParams;
        long nullable = 0;
        long caseSensitive = 0;
        long searchable = 0;
        long unsignedAttribute = 0;
        long money = 0;
        long autoIncrement = 0;
        std::string localTypeName;
        long minimumScale = 0;
        long maximumScale = 0;
    };

    // The types of SQL type `sqlType` (0: all types).
    static Result<std::vector<Row>> read(OdbcConnection& connection, SQLSMALLINT sqlType);
};

} // namespace tw::odbc
