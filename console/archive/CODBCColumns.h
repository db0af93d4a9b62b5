#pragma once
// CODBCColumns: the columns of a table from the catalogue function
// SQLColumns, read into lists in step with each other (one entry per row,
// in fetch order). A NULL SCALE or RADIX is kept as -1; date and time types
// read as the ODBC 2 codes 9 to 11. The connection must be open and outlive
// the object; one thread at a time.

#include "console/archive/CatalogueRecordset.h"

#include <QList>
#include <QStringList>

namespace tw::archive {

class CODBCColumns : public CatalogueRecordset {
public:
    explicit CODBCColumns(odbc::OdbcConnection& database);

    // Runs SQLColumns with the names given (absent: any). False when the
    // driver does not offer it; a failed call returns its diagnostics.
    Result<bool> Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
        const std::optional<QString>& table, const std::optional<QString>& column);
    // Open with only `table` (matched literally, not as a pattern), then Load.
    Result<bool> ListColumns(const QString& table);
    // Clears the lists and reads every row.
    Status Load();

    // Whether a column of that name was listed, without regard to case.
    bool HasColumn(const QString& name) const;
    // "Name", "Type", "Length", "Precision", "Scale", "Radix", "Nullable" and
    // "Remarks" of row `index` as aligned lines; a NULL scale or radix shows "<na>".
    void DescribeColumn(int index, QStringList& lines) const;
    // "SQL_CHAR" and the like; "SQL_DATE" for 9, "Unknown (%d)" for others.
    static QString DataTypeText(int dataType);

    QStringList m_astrQualifiers;
    QStringList m_astrOwners;
    QStringList m_astrTableNames;
    QStringList m_astrColumnNames;
    QList<int> m_anDataTypes;
    QStringList m_astrDataTypes;
    QStringList m_astrTypeNames;
    QList<int> m_anPrecisions;
    QList<int> m_anLengths;
    QList<int> m_anScales;
    QList<int> m_anRadixes;
    QList<int> m_anNullables;
    QStringList m_astrRemarks;
};

} // namespace tw::archive
