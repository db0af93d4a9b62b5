/*
 * Reads the table privileges through the base class: Open runs the catalogue call and keeps its
 * result, and ListPrivileges opens without any name filter and then fills the lists.
 */
#include "console/archive/CODBCTablePrivileges.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

CODBCTablePrivileges::CODBCTablePrivileges(odbc::OdbcConnection& database)
    : CatalogueRecordset(database)
{
}

Result<bool> CODBCTablePrivileges::Open(
    const std::optional<QString>& qualifier, const std::optional<QString>& owner, const std::optional<QString>& table)
{
    const odbc::CatalogueNames names = { catalogueName(qualifier), catalogueName(owner), catalogueName(table), {} };
    return openCatalogue(
        SQL_API_SQLTABLEPRIVILEGES, [&names](odbc::Statement& statement) { return statement.tablePrivileges(names); });
}

Result<bool> CODBCTablePrivileges::ListPrivileges()
{
    // The lists stand in the order of result columns 1 to 7, because they are filled by position.
    return loadTextsWhenOpened(Open(std::nullopt, std::nullopt, std::nullopt),
        { &m_astrQualifiers, &m_astrOwners, &m_astrTableNames, &m_astrGrantors, &m_astrGrantees, &m_astrPrivileges,
            &m_astrGrantables });
}

} // namespace tw::archive
