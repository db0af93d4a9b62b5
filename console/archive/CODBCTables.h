#pragma once
// CODBCTables: the tables of a data source from the catalogue function
// SQLTables, read into lists in step with each other. With the all-types
// flag, views, system tables, aliases and synonyms are listed too. The
// connection must be open and outlive the object; one thread at a time.

#include "console/archive/CatalogueRecordset.h"

#include <QStringList>

namespace tw::archive {

class CODBCTables : public CatalogueRecordset {
public:
    CODBCTables(odbc::OdbcConnection& database, bool allTypes);

    // Runs SQLTables with the names given (absent: any). False when the
    // driver does not offer it; a failed call returns its diagnostics.
    Result<bool> Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
        const std::optional<QString>& table, const std::optional<QString>& typeList);
    // Open with only the type list, then the lists filled; the lists stay as
    // they were when the driver does not offer SQLTables.
    Status ListTables();
    Status Load();

    // Exact, case-sensitive.
    bool HasTable(const QString& name) const;
    // "Name", "Type", "Qualifier", "Owner" and "Remarks" of row `index` as aligned lines.
    void DescribeTable(int index, QStringList& lines) const;

    QStringList m_astrQualifiers;
    QStringList m_astrOwners;
    QStringList m_astrNames;
    QStringList m_astrTypes;
    QStringList m_astrRemarks;

private:
    bool m_bAllTypes;
};

} // namespace tw::archive
