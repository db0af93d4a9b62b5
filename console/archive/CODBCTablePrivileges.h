#pragma once
// CODBCTablePrivileges: the table privileges of a data source from the
// catalogue function SQLTablePrivileges, read into lists in step with each
// other. The connection must be open and outlive the object; one thread at
// a time.

#include "console/archive/CatalogueRecordset.h"

#include <QStringList>

namespace tw::archive {

class CODBCTablePrivileges : public CatalogueRecordset {
public:
    explicit CODBCTablePrivileges(odbc::OdbcConnection& database);

    // Runs SQLTablePrivileges with the names given (absent: any). False
    // when the driver does not offer it; a failed call returns its diagnostics.
    Result<bool> Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
        const std::optional<QString>& table);
    // The privileges of all tables; only when the open succeeds are the lists refilled.
    Result<bool> ListPrivileges();

    QStringList m_astrQualifiers;
    QStringList m_astrOwners;
    QStringList m_astrTableNames;
    QStringList m_astrGrantors;
    QStringList m_astrGrantees;
    QStringList m_astrPrivileges;
    QStringList m_astrGrantables;
};

} // namespace tw::archive
