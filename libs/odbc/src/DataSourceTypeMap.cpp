/*
 * Works out which type name a data source uses for each generic column type and keeps the answers
 * per connect text. The first request for a text queries the driver once per generic type; later
 * ones are served from the stored map without touching the connection.
 */
#include "libs/odbc/src/DataSourceTypeMap.h"

#include "libs/odbc/src/CODBCTypeInfo.h"
#include "platform/odbc/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

namespace {

// The type is stored under both name and code, while asked is what the driver is queried with. A
// row whose type name equals excluded is passed over.
struct GenericType {
    SQLSMALLINT code;
    SQLSMALLINT asked;
    const char* name;
    const char* fallback;
    const char* excluded;
};

// In an ODBC 3 environment code 9 names the date and time family; a
// "datetime" column holds both, so the driver is asked for its timestamp type.
constexpr GenericType kGenericTypes[] = {
    { SQL_CHAR, SQL_CHAR, "char", "CHAR()", nullptr },
    { SQL_NUMERIC, SQL_NUMERIC, "numeric", "CURRENCY", nullptr },
    { SQL_INTEGER, SQL_INTEGER, "integer", "LONG", nullptr },
    { SQL_SMALLINT, SQL_SMALLINT, "smallint", "SHORT", nullptr },
    { SQL_FLOAT, SQL_FLOAT, "float", "FLOAT", nullptr },
    { SQL_REAL, SQL_REAL, "real", "SINGLE", nullptr },
    { SQL_DOUBLE, SQL_DOUBLE, "double", "DOUBLE", nullptr },
    { SQL_DATETIME, SQL_TYPE_TIMESTAMP, "datetime", "DATETIME", nullptr },
    { SQL_VARCHAR, SQL_VARCHAR, "varchar", "TEXT()", "sysname" },
    { SQL_LONGVARCHAR, SQL_LONGVARCHAR, "longvarchar", "LONGTEXT", nullptr },
};

} // namespace

Result<const DataSourceTypeMap*> DataSourceTypeMap::forDataSource(
    const std::string& connectText, OdbcConnection& connection)
{
    // Map entries do not move when others are added, so the returned pointers stay valid. A failed
    // read stores nothing, and the next call tries again.
    static std::map<std::string, DataSourceTypeMap> maps;
    if (const auto found = maps.find(connectText); found != maps.end()) {
        return &found->second;
    }
    auto map = read(connection);
    if (!map) {
        return map.status();
    }
    return &maps.emplace(connectText, std::move(*map)).first->second;
}

Result<DataSourceTypeMap> DataSourceTypeMap::read(OdbcConnection& connection)
{
    DataSourceTypeMap map;
    for (const GenericType& generic : kGenericTypes) {
        auto rows = CODBCTypeInfo::read(connection, generic.asked);
        if (!rows) {
            return rows.status();
        }
        // The fallback stands when the driver returns no usable row; otherwise the first usable
        // row wins.
        std::string type = generic.fallback;
        for (const CODBCTypeInfo::Row& row : *rows) {
            if (!generic.excluded || row.typeName != generic.excluded) {
                // Creation parameters mean the type takes a size: "varchar" with "max length"
                // becomes "varchar()", while "integer" with none stays as it is.
                type = row.typeName + (row.createParams.empty() ? "" : "()");
                break;
            }
        }
        map.m_types[generic.name] = type;
        map.m_types[std::to_string(generic.code)] = type;
    }
    return map;
}

std::string DataSourceTypeMap::typeFor(std::string_view generic) const
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = m_types.find(generic);
    return found == m_types.end() ? std::string() : found->second;
}

} // namespace tw::odbc
