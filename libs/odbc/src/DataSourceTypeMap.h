#pragma once
// The type names a data source uses for the ten generic column types of
// table creation, read once per data source from the driver's type
// information and kept for the life of the library:
//
//   generic      SQL type asked   name when the driver offers none
//   char         1                CHAR()
//   numeric      2                CURRENCY
//   integer      4                LONG
//   smallint     5                SHORT
//   float        6                FLOAT
//   real         7                SINGLE
//   double       8                DOUBLE
//   datetime     9 (asked as the timestamp type)  DATETIME
//   varchar      12 (not "sysname")               TEXT()
//   longvarchar  -1               LONGTEXT
//
// A type name ending in "()" takes a size between its parentheses.
// Not thread-safe: callers serialise table creation.

#include "base/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace tw::odbc {

class OdbcConnection;

class DataSourceTypeMap {
public:
    // The map of the data source reached by `connectText`, filled through
    // `connection` (open on that data source) the first time.
    static Result<const DataSourceTypeMap*> forDataSource(const std::string& connectText, OdbcConnection& connection);

    // The type text for a generic name in lower case or its SQL type code
    // written in decimal ("varchar", "12"); empty for any other text.
    std::string typeFor(std::string_view generic) const;

private:
    static Result<DataSourceTypeMap> read(OdbcConnection& connection);

    std::map<std::string, std::string, std::less<>> m_types;
};

} // namespace tw::odbc
