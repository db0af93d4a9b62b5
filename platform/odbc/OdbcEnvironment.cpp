/*
 * Allocates one ODBC environment on first use, declares ODBC 3 behaviour on it and frees it with
 * its last owner.
 */
#include "platform/odbc/OdbcEnvironment.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

std::shared_ptr<OdbcEnvironment> OdbcEnvironment::shared()
{
    static std::shared_ptr<OdbcEnvironment> current;
    if (!current) {
        SQLHENV handle = SQL_NULL_HENV;
        if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle) != SQL_SUCCESS) {
            // The static pointer stays null here, so the next call tries again.
            return nullptr;
        }
        // The version must be set before a connection handle is allocated from the environment.
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        current.reset(new OdbcEnvironment(handle));
    }
    return current;
}

OdbcEnvironment::~OdbcEnvironment()
{
    SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
}

} // namespace tw::odbc
