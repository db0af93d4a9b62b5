#pragma once
// CODBCTypeInfo: the data types a driver supports, from SQLGetTypeInfo,
// read into lists in step with each other. A NULL auto_increment,
// minimum_scale, maximum_scale or unsigned_attribute is kept as -1; date and
// time types read as the ODBC 2 codes 9 to 11. The connection must be open
// and outlive the object; one thread at a time.

#include "console/archive/CatalogueRecordset.h"

#include <QList>
#include <QStringList>

namespace tw::archive {

class CODBCTypeInfo : public CatalogueRecordset {
public:
    explicit CODBCTypeInfo(odbc::OdbcConnection& database);

    // Runs SQLGetTypeInfo for m_nDataType (0: all types).
    Status Open();
    // Clears the lists and reads the rows from where the result stands.
    Status Load();

    static QString GetDataTypeText(int dataType); // "SQL_DATETIME" for 9, "SQL_INTERVAL" for 10
    static QString GetSearchableText(int value);
    static QString GetNullableText(int value);
    static QString GetAutoIncrementText(int value);
    static QString GetScaleText(int value);
    static QString GetUnsignedText(int value);

    short m_nDataType = 0; // the data-type filter

    QStringList m_astrCreateParams;
    QStringList m_astrLiteralPrefixes;
    QStringList m_astrLiteralSuffixes;
    QStringList m_astrLocalTypeNames;
    QStringList m_astrTypeNames;
    QList<int> m_anAutoIncrements;
    QList<int> m_anCaseSensitives;
    QList<int> m_anDataTypes;
    QList<int> m_anMaximumScales;
    QList<int> m_anMinimumScales;
    QList<int> m_anMoneys;
    QList<int> m_anNullables;
    QList<int> m_anSearchables;
    QList<int> m_anUnsignedAttributes;
    QList<int> m_anPrecisions;
};

} // namespace tw::archive
