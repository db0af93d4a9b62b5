/*
 * Runs a single SQL count and keeps the result as a number. The constructor only stores the names;
 * the caller may then set m_strFilter, and Open() builds the statement, runs it and leaves the
 * answer in m_dCount. SQL counts the rows where the field is not NULL: ten rows with three NULLs
 * in the field give 7. After a failure m_dCount keeps its earlier value.
 */
#include "console/archive/CODBCDynamicCount.h"

#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

CODBCDynamicCount::CODBCDynamicCount(odbc::OdbcConnection& database, const QString& table, const QString& field)
    : m_strTable(QStringLiteral("[%1]").arg(table))
    , m_strCountExpression(QStringLiteral("count([%1])").arg(field))
    , m_database(database)
    , m_field(field)
{
}

Status CODBCDynamicCount::Open()
{
    // Brackets are not SQL everywhere: names go to the driver in its own quotes.
    QString sql = QStringLiteral("SELECT count(%1) FROM %2")
                      .arg(QString::fromStdString(m_database.quoteIdentifier(m_field.toStdString())),
                          QString::fromStdString(m_database.quoteIdentifier(m_strTable.toStdString())));
    if (!m_strFilter.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + m_strFilter;
    }
    odbc::Statement statement(m_database);
    if (Status executed = statement.execDirect(sql.toStdString()); !executed) {
        return executed;
    }
    auto fetched = statement.fetch();
    if (!fetched) {
        return fetched.status();
    }
    if (*fetched) {
        bool isNull = false;
        // A double holds whole counts exactly up to 2^53.
        double count = 0;
        if (Status read = statement.getFixed(1, SQL_C_DOUBLE, &count, sizeof(count), isNull); !read) {
            return read;
        }
        m_dCount = isNull ? 0 : count;
    }
    return Status::ok();
}

} // namespace tw::archive
