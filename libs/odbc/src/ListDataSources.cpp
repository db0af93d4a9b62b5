#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/OdbcText.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tw::odbc {

namespace {

// Larger than the 32 characters Windows allows: unixODBC takes longer names.
constexpr SQLSMALLINT kNameUnits = 256;
constexpr SQLSMALLINT kDescriptionUnits = 4096;

} // namespace

int listAllDataSources(
    std::string_view kind, std::vector<std::string>& names, std::vector<std::string>& descriptions, std::string& error)
{
    SQLUSMALLINT direction = 0;
    if (equalsIgnoringCase(kind, "user")) {
        direction = SQL_FETCH_FIRST_USER;
    } else if (equalsIgnoringCase(kind, "system")) {
        direction = SQL_FETCH_FIRST_SYSTEM;
    } else {
        error = "Type must be \"user\" or \"system\".";
        return -1;
    }
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        error = "Cannot allocate handle via ::SQLAllocHandle()";
        return -1;
    }
    SQLRETURN rc = SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(rc)) {
        error = "::SQLSetEnvAttr() error " + std::to_string(rc);
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return -1;
    }
    for (;;) {
        SQLWCHAR name[kNameUnits] = {};
        SQLWCHAR description[kDescriptionUnits] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        rc = SQLDataSourcesW(
            environment, direction, name, kNameUnits, &nameLength, description, kDescriptionUnits, &descriptionLength);
        if (rc != SQL_SUCCESS) {
            break;
        }
        names.push_back(fromWide(name));
        descriptions.push_back(fromWide(description));
        direction = SQL_FETCH_NEXT;
    }
    error = "::SQLDataSources() error " + std::to_string(rc);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return static_cast<int>(names.size());
}

} // namespace tw::odbc
