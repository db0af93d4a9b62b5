#pragma once
// CODBCDynamicRecordset: any statement run on an open connection, its result
// columns learnt after it ran (one CODBCDynamicField each), its rows walked
// on a static cursor (the driver manager's cursor library where the driver
// has none) and every value offered as display text or raw bytes. Values are
// read per row, long columns whole in chunks; while counting, none is read.
//
// Trace lines go to standard output as the browsers' users expect them
// ("GetSqlQuery: ...", ...), connect strings with their passwords masked.
// The connection must outlive the recordset; one thread at a time.

#include "base/Result.h"
#include "console/archive/CODBCDynamicField.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

#include <QString>

#include <memory>
#include <vector>

namespace tw::archive {

class CODBCDynamicRecordset {
public:
    explicit CODBCDynamicRecordset(odbc::OdbcConnection& database);
    ~CODBCDynamicRecordset();
    CODBCDynamicRecordset(const CODBCDynamicRecordset&) = delete;
    CODBCDynamicRecordset& operator=(const CODBCDynamicRecordset&) = delete;

    void SetSqlQuery(const QString& sql) { m_strSqlQuery = sql; }
    QString GetSqlQuery() const;
    void SetConnectString(const QString& connect) { m_strConnectString = connect; }
    QString GetConnectString() const;
    // The own connect string, else the connection's; both as shown (masked).
    QString GetDefaultConnect() const;

    // Runs the statement with " WHERE " + m_strFilter and " ORDER BY " +
    // m_strSort when they are set, describes the result and moves to the
    // first row. A failure leaves the recordset closed.
    Status Open();
    void Close();
    bool IsOpen() const { return m_statement != nullptr; }
    bool IsEOF() const { return m_bEOF; }
    Status MoveFirst();
    Status MoveNext();

    int GetFieldCount() const { return static_cast<int>(m_pFields.size()); }
    // `index` below GetFieldCount().
    const CODBCDynamicField& GetField(int index) const;
    bool GetFieldText(int index, QString& text, int longDataMode) const;
    bool GetFieldBytes(int index, QByteArray& bytes) const;
    // Stores the text into the field of the current row and marks it dirty.
    bool SetFieldText(int index, const QString& text, QString* error = nullptr, bool allowLongData = false);

    // The number of rows of the open result, or -1 when it has none. The
    // error text always ends as the last failed move leaves it: "Attempt to
    // scroll past end or before beginning of data." after a full count.
    int CountRecords(QString& error);
    // The whole result as tab-separated lines, with the field names first
    // when `withHeader`; long data shows its size.
    Status GetAllText(QString& text, bool withHeader);

    QString m_strFilter;
    QString m_strSort;

private:
    Status preBindFields();
    Status fetch(SQLSMALLINT orientation);
    Status readFields();

    odbc::OdbcConnection& m_database;
    QString m_strSqlQuery;
    QString m_strConnectString;
    bool m_bCountOnly = false;
    int m_nResultColumns = 0;
    std::vector<CODBCDynamicField> m_pFields;
    std::unique_ptr<odbc::Statement> m_statement;
    bool m_bEOF = true;
    bool m_bFetched = false; // a row was fetched since the statement ran
};

} // namespace tw::archive
