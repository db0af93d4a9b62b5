#include "platform/odbc/Transaction.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <utility>

namespace tw::odbc {

namespace odbc_transaction {

// The failure of a call on the connection, its state text left with it.
Status connectionError(OdbcConnection& connection, SQLRETURN rc)
{
    std::string state;
    Status status = databaseError(rc, SQL_HANDLE_DBC, connection.handle(), &state);
    connection.rememberState(std::move(state));
    return status;
}

Status setAutoCommit(OdbcConnection& connection, SQLULEN mode)
{
    const SQLRETURN rc = SQLSetConnectAttr(
        connection.handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), SQL_IS_UINTEGER);
    return succeeded(rc) ? Status::ok() : connectionError(connection, rc);
}

} // namespace odbc_transaction

using namespace odbc_transaction;

Transaction::~Transaction()
{
    if (m_open) {
        rollback();
    }
}

Status Transaction::begin()
{
    if (!m_connection.isOpen()) {
        return Status::error("The connection is not open.", SQL_ERROR);
    }
    Status status = setAutoCommit(m_connection, SQL_AUTOCOMMIT_OFF);
    m_open = status.isOk();
    return status;
}

Status Transaction::commit()
{
    if (!m_open) {
        return Status::error("No transaction is open.", SQL_ERROR);
    }
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection.handle(), SQL_COMMIT);
    if (!succeeded(rc)) {
        Status refused = connectionError(m_connection, rc);
        rollback();
        return refused;
    }
    m_open = false;
    return setAutoCommit(m_connection, SQL_AUTOCOMMIT_ON);
}

void Transaction::rollback()
{
    // Auto-commit goes on again even where the rollback fails (a lost
    // connection): left off, every later statement of the connection's next
    // user would wait for a commit that never comes.
    (void)SQLEndTran(SQL_HANDLE_DBC, m_connection.handle(), SQL_ROLLBACK);
    m_open = false;
    (void)setAutoCommit(m_connection, SQL_AUTOCOMMIT_ON);
}

} // namespace tw::odbc
