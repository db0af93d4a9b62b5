/*
 * Asks the driver for a table's column privileges and spreads the answer over the public lists.
 * The base class opens and reads the result; this code supplies only the names and the target
 * lists.
 */
#include "console/archive/CODBCColumnPrivileges.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

CODBCColumnPrivileges::CODBCColumnPrivileges(odbc::OdbcConnection& database)
    : CatalogueRecordset(database)
{
}

Result<bool> CODBCColumnPrivileges::Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
    const std::optional<QString>& table, const std::optional<QString>& column)
{
    const odbc::CatalogueNames names
        = { catalogueName(qualifier), catalogueName(owner), catalogueName(table), catalogueName(column) };
    return openCatalogue(SQL_API_SQLCOLUMNPRIVILEGES,
        [&names](odbc::Statement& statement) { return statement.columnPrivileges(names); });
}

Result<bool> CODBCColumnPrivileges::ListPrivileges(const QString& table)
{
    // The lists stand in the order of the result's columns. The table name goes in unescaped,
    // because SQLColumnPrivileges treats only the column name as a pattern.
    return loadTextsWhenOpened(Open(std::nullopt, std::nullopt, table, std::nullopt),
        { &m_astrQualifiers, &m_astrOwners, &m_astrTableNames, &m_astrColumnNames, &m_astrGrantors, &m_astrGrantees,
            &m_astrPrivileges, &m_astrGrantables });
}

} // namespace tw::archive
