#pragma once
// CODBCDynamicCount: the number of rows of one table that match a filter,
// as "SELECT count(<field>) FROM <table> [WHERE <filter>]" with table and
// field quoted the driver's way. The connection must be open and outlive
// the object; it lives for one count.

#include "base/Result.h"
#include "platform/odbc/OdbcConnection.h"

#include <QString>

namespace tw::archive {

class CODBCDynamicCount {
public:
    CODBCDynamicCount(odbc::OdbcConnection& database, const QString& table, const QString& field);

    // The table as "[table]".
    QString GetDefaultSQL() const { return m_strTable; }
    // Runs the count into m_dCount; the filter is SQL as the caller wrote it.
    Status Open();

    QString m_strFilter;
    double m_dCount = 0;
    QString m_strTable; // "[table]"
    QString m_strCountExpression; // "count([field])"

private:
    odbc::OdbcConnection& m_database;
    QString m_field;
};

} // namespace tw::archive
