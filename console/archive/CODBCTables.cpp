/*
 * Lists the tables of a data source. Open runs the catalogue call and Load turns its rows into the
 * lists; ListTables does both, and HasTable and DescribeTable then answer from the lists without
 * touching the connection.
 */
#include "console/archive/CODBCTables.h"

#include "console/core/ColumnLayout.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

CODBCTables::CODBCTables(odbc::OdbcConnection& database, bool allTypes)
    : CatalogueRecordset(database)
    , m_bAllTypes(allTypes)
{
}

Result<bool> CODBCTables::Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
    const std::optional<QString>& table, const std::optional<QString>& typeList)
{
    const odbc::CatalogueNames names = { catalogueName(qualifier), catalogueName(owner), catalogueName(table), {} };
    const std::optional<std::string> types = catalogueName(typeList);
    return openCatalogue(SQL_API_SQLTABLES, [&](odbc::Statement& statement) { return statement.tables(names, types); });
}

Status CODBCTables::ListTables()
{
    // SQLTables takes the types as one comma-separated list, here with each type in quotes.
    const QString types
        = m_bAllTypes ? QStringLiteral("'TABLE','VIEW','SYSTEM TABLE','ALIAS','SYNONYM'") : QStringLiteral("'TABLE'");
    auto opened = Open(std::nullopt, std::nullopt, std::nullopt, types);
    if (!opened) {
        return opened.status();
    }
    // A driver without SQLTables counts as success, so the caller sees an ok status with the old
    // lists.
    return *opened ? Load() : Status::ok();
}

Status CODBCTables::Load()
{
    // Filled by position from columns 1 to 5. Without an open result the lists end up empty and
    // the status is still ok.
    return loadTexts({ &m_astrQualifiers, &m_astrOwners, &m_astrNames, &m_astrTypes, &m_astrRemarks });
}

bool CODBCTables::HasTable(const QString& name) const
{
    return m_astrNames.contains(name, Qt::CaseSensitive);
}

void CODBCTables::DescribeTable(int index, QStringList& lines) const
{
    // value() gives an empty string for an index out of range, so a bad index yields empty values
    // rather than a failed access.
    lines = FormatColumns({ QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Qualifier"),
                              QStringLiteral("Owner"), QStringLiteral("Remarks") },
        { m_astrNames.value(index), m_astrTypes.value(index), m_astrQualifiers.value(index), m_astrOwners.value(index),
            m_astrRemarks.value(index) });
}

} // namespace tw::archive
