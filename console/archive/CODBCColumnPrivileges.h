#pragma once
// CODBCColumnPrivileges: the column privileges of a table from the
// catalogue function SQLColumnPrivileges, read into lists in step with each
// other. Drivers that lack the function (the SQLite driver) list nothing.
// The connection must be open and outlive the object; one thread at a time.

#include "console/archive/CatalogueRecordset.h"

#include <QStringList>

namespace tw::archive {

class CODBCColumnPrivileges : public CatalogueRecordset {
public:
    explicit CODBCColumnPrivileges(odbc::OdbcConnection& database);

    // Runs SQLColumnPrivileges with the names given (absent: any). False
    // when the driver does not offer it; a failed call returns its diagnostics.
    Result<bool> Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
        const std::optional<QString>& table, const std::optional<QString>& column);
    // Open with only the table; only when that succeeds are the lists refilled.
    Result<bool> ListPrivileges(const QString& table);

    QStringList m_astrQualifiers;
    QStringList m_astrOwners;
    QStringList m_astrTableNames;
    QStringList m_astrColumnNames;
    QStringList m_astrGrantors;
    QStringList m_astrGrantees;
    QStringList m_astrPrivileges;
    QStringList m_astrGrantables;
};

} // namespace tw::archive
