#pragma once
// CODBCDynamicField: one result column of a dynamic recordset, its
// description and its value in the current row.
//
// Kinds (numbers shared with the record detail viewer) by ODBC SQL type;
// the ODBC 3 date, time and timestamp types (91 to 93) count as 9 to 11:
//    1 boolean   SQL_BIT
//    2 byte      SQL_TINYINT
//    3 short     SQL_SMALLINT
//    4 long      SQL_INTEGER
//    6 single    SQL_REAL
//    7 double    SQL_FLOAT, SQL_DOUBLE
//    8 time      (never assigned; seconds since 1970 in m_time)
//    9 binary    SQL_BINARY, SQL_VARBINARY: at most 255 bytes
//   10 text      SQL_GUID, SQL_WVARCHAR, SQL_WCHAR, SQL_BIGINT, SQL_CHAR,
//                SQL_NUMERIC, SQL_DECIMAL, SQL_VARCHAR: at most the column
//                size (2 more for NUMERIC and DECIMAL), capped at 32767
//   11 long data SQL_WLONGVARCHAR, SQL_LONGVARBINARY, SQL_LONGVARCHAR: whole
//   15 timestamp SQL_DATE, SQL_TIME, SQL_TIMESTAMP
//    0 none      any other type: described, never read
// Only a NULL from the driver is empty; no value stands for NULL.

#include <QByteArray>
#include <QString>

#include <sqltypes.h>

#include <cstdint>

namespace tw::archive {

class CODBCDynamicField {
public:
    // The kind of a column of ODBC SQL type `sqlType`.
    static int KindOf(int sqlType);
    // The text length of a text column: the column size, capped at 32767 (also for an unknown size).
    std::size_t TextLength() const;

    int m_nKind = 0;
    short m_nDecimalDigits = 0;
    short m_nNullable = 0;
    short m_nSqlType = 0;
    std::uint32_t m_nColumnSize = 0; // 2 more for NUMERIC and DECIMAL
    QString m_strName; // "[" + column name + "]"

    // The value of the current row.
    bool m_bNull = true;
    bool m_bDirty = false; // set by a stored text
    std::int64_t m_nValue = 0; // kinds 1 to 4
    double m_dValue = 0; // kinds 6 and 7 (single narrowed when stored)
    std::int64_t m_time = 0; // kind 8
    SQL_TIMESTAMP_STRUCT m_timestamp {}; // kind 15
    QString m_strValue; // kind 10
    QByteArray m_bytes; // kinds 9 and 11
};

} // namespace tw::archive
