#pragma once
// CODBCDatabaseBase: what the console's own databases (archive, playback,
// security) have in common. It owns the connection; opens a data source by
// name, defining a SQLite data source for it when none of that name exists;
// brings tables up to date from static column tables (CREATE TABLE, ALTER
// TABLE ... ADD COLUMN), mapping the abstract SQL types onto the driver's
// type names; writes failures, table changes and a description of the driver
// to the diagnostic log; and registers the tables it checks with the lookup.
//
// Database failures never throw: they come back as a false result (or a
// Status) and an "ODBC Error" log entry. Passwords of connect strings show
// as "********" in every log entry, error text and GetConnect.
//
// Each object has one mutex, taken by every operation (recursively), so the
// threads that share a database are serialised; derived databases take it
// through Lock() around their own use of the connection, and keep their
// statements prepared on it (Prepared) for as long as it stays open.

#include "base/Result.h"
#include "console/archive/ODBCTableDef.h"
#include "platform/odbc/OdbcConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <sqltypes.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tw {
class CProgramFolders;
}

namespace tw::odbc {
class Statement;
}

namespace tw::archive {

class BoundParameters;
class CODBCColumns;
class CODBCLookup;
class CODBCTables;
class RowReader;

class CODBCDatabaseBase {
public:
    // `lookup` receives the tables and columns CheckTable sees; data sources
    // defined here keep their database in `folders`' common work folder.
    // Both must outlive the object.
    CODBCDatabaseBase(CODBCLookup& lookup, CProgramFolders& folders);
    virtual ~CODBCDatabaseBase();
    CODBCDatabaseBase(const CODBCDatabaseBase&) = delete;
    CODBCDatabaseBase& operator=(const CODBCDatabaseBase&) = delete;

    // Opens `source`, a data source name or a connect string holding
    // "DSN=<name>". An undefined data source is defined first (on the first
    // installed driver whose name holds "SQLite3", database
    // "<common work folder>/<name>.db", system data source else user one).
    // Describe mode 1 logs the driver description, 2 also every table.
    // `useCursorLibrary` asks for static cursors through the driver
    // manager's cursor library where the driver has none.
    // False when not connected, with the driver's message in `error`.
    bool Open(
        const QString& source, const QString& description, int describeMode, QString& error, bool useCursorLibrary);
    void Close();
    bool IsOpen() const;

    // Each derived database checks its own tables here.
    virtual bool CheckTables() = 0;
    // Registers the table and its columns with the lookup, then creates the
    // table or adds its missing columns. False when the table cannot be
    // made usable; every missing column is still tried.
    bool CheckTable(const QString& table, const ODBCColumnDef* columns, int count);
    // Case-sensitive, after `table` is put in the case the driver keeps
    // unquoted names in (PostgreSQL folds them to lower case); the list of
    // tables is read once per Open.
    bool TableExists(const QString& table);
    bool CreateTable(const QString& table, const ODBCColumnDef* columns, int count);
    bool UpgradeTable(const QString& table, const ODBCColumnDef* columns, int count);

    // Fills the type-name map once per connection from the driver's type information.
    Status BuildTypeMap(odbc::OdbcConnection& connection);
    // Runs one statement; a failure is reported ("Failure: " + action) and gives false.
    bool ExecuteSQL(odbc::OdbcConnection& connection, const QString& sql, const QString& action);
    // The "ODBC Error" entry of a failure; `origin` is the failing
    // connection's state text (OdbcConnection::lastErrorState).
    void ShowError(
        const QString& action, const QString& sql, const QString& select, const Status& error, const QString& origin);
    void ReportError(const QString& action, const QString& sql, const Status& error, const QString& origin);
    // The driver description entry titled `title`; with `withTables`, and
    // when this object has a connection, every table and column of it.
    Status DescribeDriver(const QString& title, odbc::OdbcConnection& connection, bool withTables);

    // The connect string of the open connection, passwords masked; empty when closed.
    QString GetConnect() const;
    QString GetDataSourceName();
    QString GetDatabaseName();
    static QString GetInfoText(odbc::OdbcConnection& connection, SQLUSMALLINT infoType);
    static short GetInfoNumber(odbc::OdbcConnection& connection, SQLUSMALLINT infoType);
    // The local date and time now; fraction = milliseconds times 1,000,000.
    static SQL_TIMESTAMP_STRUCT GetCurrentTimestamp();

    // Whether a user or system data source of exactly that name is defined.
    static bool IsDataSourceDefined(const QString& name);

    // The type mapping lines of the driver description (after BuildTypeMap).
    const QStringList& TypeMappings() const { return m_astrTypeMappings; }

protected:
    // The object's mutex, for derived databases' use of the connection.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_lock); }
    // Opens the data source `configuredName` gives, or `builtInName` when it
    // gives none (or is unset), after recording that name in the lookup with
    // `recordName`: defined when missing, describe mode 1, the cursor
    // library; then checks the tables, and is closed again when they fail.
    bool OpenConfigured(const std::function<QString()>& configuredName, const QString& builtInName,
        void (CODBCLookup::*recordName)(const QString&), const QString& description);
    // The connection; null before the first Open. Hold Lock() while using it.
    odbc::OdbcConnection* Database() { return m_database.get(); }
    // A table or column name of the own tables as statements write it: in
    // the case the driver keeps unquoted names in (the case CheckTable
    // created them in), quoted with the driver's quote character.
    QString QuotedName(const QString& name);
    // The statement of `sql`, prepared once per connection and kept until
    // the connection closes; null, with the failure in `status`, when it
    // cannot be prepared. Hold Lock() while the statement is in use.
    odbc::Statement* Prepared(const QString& sql, Status& status);
    // Runs a prepared statement with `values`, after closing its last cursor.
    static Status Execute(odbc::Statement& statement, BoundParameters& values);
    // Runs `sql` (built with quoted names) with `values`: the statement, or
    // null with the failure in `status`. A connection found lost on the way
    // is opened again and the statement run once more on the new one, except
    // inside RunTransaction. Hold Lock().
    odbc::Statement* RunPrepared(const QString& sql, BoundParameters& values, Status& status);
    // As RunPrepared; a failure is reported with `action` and `filter`.
    odbc::Statement* RunPrepared(
        const QString& sql, BoundParameters& values, const QString& action, const QString& filter);
    // "INSERT INTO table (columns) VALUES (?, ...)" with `values`. Hold Lock().
    Status InsertRow(const char* table, std::initializer_list<const char*> columns, BoundParameters& values);
    // As InsertRow; a failure is reported with `action` and "1=2".
    bool InsertReported(
        const QString& action, const char* table, std::initializer_list<const char*> columns, BoundParameters& values);
    // Runs the query `sql` with `values` and hands each row to `row` until it
    // answers false or the rows end. A failure, or a read `row` left failed,
    // is reported with `action` and `filter` and gives false.
    bool QueryRows(const QString& sql, BoundParameters& values, const QString& action, const QString& filter,
        const std::function<bool(RowReader&)>& row);
    // Runs `work` as one transaction, committed when it succeeds, rolled back
    // otherwise: what it runs stands or falls together. A connection found
    // lost on the way takes the transaction's earlier statements with it, so
    // no statement of `work` is run again on its own: the connection is
    // opened again and the whole of `work` run once more in a new
    // transaction. `work` must therefore give the same result when run
    // twice. Hold Lock().
    Status RunTransaction(const std::function<Status()>& work);
    // ReportError with the connection's state text as the origin.
    void ReportFailure(const QString& action, const QString& sql, const Status& error);

private:
    bool defineDataSource(const QString& name, const QString& description);
    // `name` in the case the driver keeps unquoted identifiers in.
    QString storedName(const QString& name);
    void releaseStatements();
    // Whether the connection is open with its type map built; a map that
    // cannot be read is reported. Hold Lock().
    bool typeMapReady();
    // Appends one column's definition to `list`; false, logged under
    // `action`, when the type map has no name for its type.
    bool buildColumnList(
        QString& list, const ODBCColumnDef& column, QString& name, QString& typeText, const QString& action) const;
    void reportOpenFailure(const QString& source, const Status& error, QString* errorText);
    // After a failure: when the driver knows the connection lost, its
    // statements are released and it is opened again on the same connect
    // string; true when it is open again. Hold Lock().
    bool reopenLost();
    // One try of RunTransaction. Hold Lock().
    Status runTransactionOnce(const std::function<Status()>& work);

    CODBCLookup& m_lookup;
    CProgramFolders& m_folders;
    mutable std::recursive_mutex m_lock;
    QMap<short, QString> m_mapTypeNames; // guarded by m_lock
    QStringList m_astrTypeMappings; // guarded by m_lock
    std::unique_ptr<odbc::OdbcConnection> m_database; // guarded by m_lock
    std::unique_ptr<CODBCColumns> m_pColumns; // guarded by m_lock
    std::unique_ptr<CODBCTables> m_pTables; // guarded by m_lock
    std::optional<unsigned short> m_identifierCase; // guarded by m_lock
    bool m_inTransaction = false; // guarded by m_lock
    // Destroyed before the connection they were prepared on.
    std::map<QString, std::unique_ptr<odbc::Statement>> m_statements; // guarded by m_lock
};

} // namespace tw::archive
