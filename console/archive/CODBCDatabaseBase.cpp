/*
 * Holds one ODBC connection with the statements prepared on it, and runs parameterised SQL,
 * transactions and error reports over them. Open replaces the connection; after that, RunPrepared
 * takes a statement from the cache through Prepared, binds and runs it through Execute, and
 * connects once more if the connection was lost. InsertRow and QueryRows build on RunPrepared,
 * while RunTransaction repeats a whole unit of work instead of a single statement. Methods that
 * hold the lock call others that take it, so the lock must let the same thread in again.
 */
#include "console/archive/CODBCDatabaseBase.h"

#include "common/text/PrintableText.h"
#include "console/archive/BoundParameters.h"
#include "console/archive/CODBCColumns.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/CODBCTables.h"
#include "console/archive/RowReader.h"
#include "console/core/ColumnLayout.h"
#include "console/core/LogEntry.h"
#include "console/core/LogFunctions.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/DataSourceListing.h"
#include "platform/odbc/Statement.h"
#include "platform/odbc/Transaction.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

namespace {

constexpr unsigned kLoginTimeoutSeconds = 10;

QString masked(const QString& text)
{
    return QString::fromStdString(odbc::maskPasswords(text.toStdString()));
}

QString printable(const std::string& text)
{
    // Unprintable characters go first, so that the masking works on the text as it will be shown.
    text::CPrintableText printableText(text);
    return masked(QString::fromStdString(printableText.KeepPrintableChars()));
}

} // namespace

CODBCDatabaseBase::CODBCDatabaseBase(CODBCLookup& lookup, CProgramFolders& folders)
    : m_lookup(lookup)
    , m_folders(folders)
{
}

CODBCDatabaseBase::~CODBCDatabaseBase()
{
    // Frees the statements while their connection still exists, whatever the order of the members.
    releaseStatements();
}

bool CODBCDatabaseBase::Open(
    const QString& source, const QString& description, int describeMode, QString& error, bool useCursorLibrary)
{
    const auto lock = Lock();
    // What was made on the old connection goes before a new object replaces it below. The
    // identifier case is forgotten too, since another data source may fold names differently. This
    // happens before the name is checked, so even a refused name leaves the former connection
    // gone.
    releaseStatements();
    m_pColumns.reset();
    m_pTables.reset();
    m_identifierCase.reset();
    m_database = std::make_unique<odbc::OdbcConnection>();
    m_mapTypeNames.clear();
    m_astrTypeMappings.clear();

    const qsizetype dsn = source.indexOf(QStringLiteral("DSN="));
    if (dsn < 0 && !odbc::nameFitsConnectText(source.toStdString())) {
        // "DSN=a;b;" would open the data source "a".
        error = QStringLiteral("Data source name \"%1\" must not hold \";\".").arg(source);
        LogLine(QStringLiteral("ODBC data source \"%1\".").arg(source), error, kLogGeneral, kStatusWarning);
        return false;
    }
    // A bare "Plant" is used as the name and connects with "DSN=Plant;". From "DSN=Plant;UID=op;"
    // the name is "Plant", needed only to look the source up, and the whole text is passed on to
    // connect.
    QString name = source;
    if (dsn >= 0) {
        // The name runs to the next ";", or to the end.
        name = source.mid(dsn + 4).section(QChar(u';'), 0, 0);
    }
    if (!IsDataSourceDefined(name) && !defineDataSource(name, description)) {
        return false;
    }
    error.clear();
    const QString connect = dsn >= 0 ? source : QStringLiteral("DSN=%1;").arg(source);
    // Set before the open, because a login timeout affects only a connect that follows it.
    m_database->setLoginTimeout(kLoginTimeoutSeconds);
    const Status opened = m_database->open(connect.toStdString(),
        useCursorLibrary ? odbc::OdbcConnection::CursorLibrary::IfNeeded : odbc::OdbcConnection::CursorLibrary::Never);
    if (!opened) {
        reportOpenFailure(source, opened, &error);
        return false;
    }
    // Mode 2 differs from 1 only in the flag passed on, and any other value skips the description.
    // A failed description fills the error text, but the connection stays open and the result is
    // still true.
    if (describeMode == 1 || describeMode == 2) {
        const Status described = DescribeDriver(
            QStringLiteral("Opening ODBC Data Source: ") + masked(source), *m_database, describeMode == 2);
        if (!described) {
            reportOpenFailure(source, described, &error);
        }
    }
    return true;
}

// Serves a refused open and a failed driver description alike. The error text is written without a
// check, so the pointer must not be null.
void CODBCDatabaseBase::reportOpenFailure(const QString& source, const Status& error, QString* errorText)
{
    const QString shown = masked(source);
    LogLine(QStringLiteral("ODBC data source \"%1\".").arg(shown), QStringLiteral("Exception opening database"),
        kLogGeneral, kStatusInformation);
    *errorText = printable(error.message());
    ReportError(QStringLiteral("Failed to open ODBC data source %1").arg(shown), QString(), error,
        QString::fromStdString(m_database->lastErrorState()));
}

void CODBCDatabaseBase::Close()
{
    const auto lock = Lock();
    // Every statement goes before the connection it was made on.
    releaseStatements();
    m_pColumns.reset();
    m_pTables.reset();
    // The object is kept, closed, so a later Prepared reports that the database is not open.
    // Before the first Open the pointer is null.
    if (m_database) {
        m_database->close();
    }
}

bool CODBCDatabaseBase::OpenConfigured(const std::function<QString()>& configuredName, const QString& builtInName,
    void (CODBCLookup::*recordName)(const QString&), const QString& description)
{
    const auto lock = Lock();
    // A missing function counts as an empty name, and both fall back to the built-in one. The
    // lookup is told the chosen name before the open, so it has the name even when the open fails.
    QString name = configuredName ? configuredName() : QString();
    if (name.isEmpty()) {
        name = builtInName;
    }
    (m_lookup.*recordName)(name);
    QString error;
    if (!Open(name, description, 1, error, true)) {
        return false;
    }
    // Without this close, IsOpen would go on reporting a database whose tables were refused.
    if (!CheckTables()) {
        Close();
        return false;
    }
    return true;
}

void CODBCDatabaseBase::releaseStatements()
{
    const auto lock = Lock();
    // The map owns the statements, so every pointer handed out by Prepared or RunPrepared is
    // invalid after this.
    m_statements.clear();
}

QString CODBCDatabaseBase::storedName(const QString& name)
{
    const auto lock = Lock();
    if (!m_database || !m_database->isOpen()) {
        return name;
    }
    // Asked once per Open and kept; reopenLost leaves it alone because it connects with the same
    // text. A driver that gives no answer counts as mixed case, which leaves names as they are.
    if (!m_identifierCase) {
        m_identifierCase = m_database->infoShort(SQL_IDENTIFIER_CASE).value_or(SQL_IC_MIXED);
    }
    switch (*m_identifierCase) {
    case SQL_IC_UPPER:
        return name.toUpper();
    case SQL_IC_LOWER:
        return name.toLower();
    default:
        return name;
    }
}

QString CODBCDatabaseBase::QuotedName(const QString& name)
{
    const auto lock = Lock();
    // The case is adapted before quoting, because many databases match a quoted name exactly: one
    // that stores names in upper case would not find a quoted "trending_ex".
    const QString stored = storedName(name);
    if (!m_database || !m_database->isOpen()) {
        return stored;
    }
    return QString::fromStdString(m_database->quoteIdentifier(stored.toStdString()));
}

odbc::Statement* CODBCDatabaseBase::Prepared(const QString& sql, Status& status)
{
    const auto lock = Lock();
    if (!m_database || !m_database->isOpen()) {
        status = Status::error("The database is not open");
        return nullptr;
    }
    // The whole SQL text is the key, so values belong in parameters: each different text adds a
    // statement that stays until releaseStatements. The same text yields the same statement, so
    // running it again ends a fetch still going on in it.
    if (const auto found = m_statements.find(sql); found != m_statements.end()) {
        status = Status::ok();
        return found->second.get();
    }
    auto statement = std::make_unique<odbc::Statement>(*m_database);
    status = statement->prepare(sql.toStdString());
    if (!status) {
        return nullptr;
    }
    return m_statements.emplace(sql, std::move(statement)).first->second.get();
}

Status CODBCDatabaseBase::Execute(odbc::Statement& statement, BoundParameters& values)
{
    // A cached statement may still have the cursor of its last run open, and ODBC refuses to
    // execute it in that state.
    statement.closeCursor();
    if (Status bound = values.Bind(statement); !bound) {
        return bound;
    }
    return statement.execute();
}

odbc::Statement* CODBCDatabaseBase::RunPrepared(const QString& sql, BoundParameters& values, Status& status)
{
    const auto lock = Lock();
    odbc::Statement* statement = Prepared(sql, status);
    if (statement) {
        status = Execute(*statement, values);
    }
    // A failed prepare and a failed execute both come here, and are tried again at most once.
    // Inside a transaction the error goes back instead: the earlier steps went with the
    // connection, so this one must not run alone on a new one.
    if (!status && !m_inTransaction && reopenLost()) {
        statement = Prepared(sql, status);
        if (statement) {
            status = Execute(*statement, values);
        }
    }
    return status ? statement : nullptr;
}

bool CODBCDatabaseBase::reopenLost()
{
    // False here or from the open below leaves the caller's status untouched, so the first failure
    // is the one reported.
    if (!m_database || !m_database->isLost()) {
        return false;
    }
    // The statements prepared on the lost connection cannot run on any
    // other; they go with it, and the new connection prepares its own. The
    // table and column lists hold statements of it too: the new open frees
    // the old connection's handles, and freeing theirs again later freed
    // whatever handle had since taken the same place.
    releaseStatements();
    m_pColumns.reset();
    m_pTables.reset();
    const std::string connect = m_database->connectString();
    return m_database->open(connect, m_database->cursorLibrary()).isOk();
}

// The work may run twice, so it has to build its parameters and reset its results on each run. It
// also has to bear repeating after a commit whose answer was lost: AddTrendingData deletes before
// it inserts and still ends with one row.
Status CODBCDatabaseBase::RunTransaction(const std::function<Status()>& work)
{
    const auto lock = Lock();
    Status status = runTransactionOnce(work);
    if (!status && reopenLost()) {
        status = runTransactionOnce(work);
    }
    return status;
}

Status CODBCDatabaseBase::runTransactionOnce(const std::function<Status()>& work)
{
    if (!m_database) {
        return Status::error("The connection is not open.", SQL_ERROR);
    }
    // Rolled back, unless committed, before a lost connection is opened again.
    odbc::Transaction transaction(*m_database);
    Status status = transaction.begin();
    if (!status) {
        return status;
    }
    // Keeps RunPrepared from reconnecting in the middle of the work. The work must not call
    // RunTransaction itself, since the inner run would clear the flag while the outer one is still
    // going.
    m_inTransaction = true;
    status = work();
    m_inTransaction = false;
    return status ? transaction.commit() : status;
}

odbc::Statement* CODBCDatabaseBase::RunPrepared(
    const QString& sql, BoundParameters& values, const QString& action, const QString& filter)
{
    Status status;
    odbc::Statement* statement = RunPrepared(sql, values, status);
    if (!statement) {
        // The report gets the filter, in which callers such as DeleteTrendingData spell out the
        // values; the SQL text would show only question marks.
        ReportFailure(action, filter, status);
    }
    return statement;
}

bool CODBCDatabaseBase::InsertReported(
    const QString& action, const char* table, std::initializer_list<const char*> columns, BoundParameters& values)
{
    const Status inserted = InsertRow(table, columns, values);
    if (!inserted) {
        // An insert has no filter, so "1=2" merely fills that place in the report and never
        // reaches the database.
        ReportFailure(action, QStringLiteral("1=2"), inserted);
    }
    return inserted.isOk();
}

Status CODBCDatabaseBase::InsertRow(
    const char* table, std::initializer_list<const char*> columns, BoundParameters& values)
{
    QString names;
    QString markers;
    // Columns A and B give "A, B", each name quoted, and "?, ?". The values must have been added
    // in the order of the columns, as the markers are matched by position alone. The same table
    // and columns give the same text and so reuse one prepared statement.
    for (const char* column : columns) {
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QuotedName(QString::fromLatin1(column));
        markers += markers.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QuotedName(QString::fromLatin1(table)), names, markers);
    Status status;
    RunPrepared(sql, values, status);
    return status;
}

bool CODBCDatabaseBase::QueryRows(const QString& sql, BoundParameters& values, const QString& action,
    const QString& filter, const std::function<bool(RowReader&)>& row)
{
    const auto lock = Lock();
    Status status;
    odbc::Statement* statement = RunPrepared(sql, values, status);
    while (statement && status) {
        const auto fetched = statement->fetch();
        if (!fetched) {
            status = fetched.status();
            break;
        }
        if (!*fetched) {
            break;
        }
        RowReader reader(*statement);
        // The callback ends the reading early by returning false, which is no failure in itself:
        // the reader's status decides that, even when the callback asked for more. Rows handed
        // over before a failure are not taken back. The lock is held throughout, and the callback
        // must not run this same SQL text.
        const bool more = row(reader);
        status = reader.status();
        if (!more) {
            break;
        }
    }
    if (statement) {
        statement->closeCursor();
    }
    if (!status) {
        ReportFailure(action, filter, status);
    }
    return status.isOk();
}

void CODBCDatabaseBase::ReportFailure(const QString& action, const QString& sql, const Status& error)
{
    const auto lock = Lock();
    ReportError(action, sql, error, m_database ? QString::fromStdString(m_database->lastErrorState()) : QString());
}

bool CODBCDatabaseBase::IsOpen() const
{
    const std::lock_guard lock(m_lock);
    return m_database && m_database->isOpen();
}

bool CODBCDatabaseBase::ExecuteSQL(odbc::OdbcConnection& connection, const QString& sql, const QString& action)
{
    const auto lock = Lock();
    if (!connection.isOpen()) {
        return false;
    }
    // Runs directly on the connection given, which need not be the member's, with no cached
    // statement and no second try.
    const Status done = connection.executeDirect(sql.toStdString());
    if (!done) {
        ReportError(
            QStringLiteral("Failure: ") + action, sql, done, QString::fromStdString(connection.lastErrorState()));
    }
    return done.isOk();
}

void CODBCDatabaseBase::ShowError(
    const QString& action, const QString& sql, const QString& select, const Status& error, const QString& origin)
{
    const auto lock = Lock();
    QStringList labels
        = { QStringLiteral("Data Source"), QStringLiteral("Database name"), QStringLiteral("Database action") };
    QStringList values = { GetDataSourceName(), GetDatabaseName(), masked(action) };
    // Adds a label and its value together or neither, so the two lists keep equal lengths.
    const auto add = [&labels, &values](const char* label, const QString& value) {
        if (!value.isEmpty()) {
            labels.append(QString::fromLatin1(label));
            values.append(value);
        }
    };
    add("SQL SELECT statement", masked(select));
    // SQL_ERROR is -1; any other code is shown as a number, so 100 gives "Internal code 100".
    add("Error type",
        error.code() == SQL_ERROR ? QStringLiteral("SQL error") : QStringLiteral("Internal code %1").arg(error.code()));
    add("SQL string", printable(sql.toStdString()));
    add("Error text", printable(error.message()));
    add("Origin", printable(origin.toStdString()));
    LogError(QStringLiteral("ODBC Error"), FormatColumns(labels, values));
}

void CODBCDatabaseBase::ReportError(
    const QString& action, const QString& sql, const Status& error, const QString& origin)
{
    ShowError(action, sql, QString(), error, origin);
}

QString CODBCDatabaseBase::GetConnect() const
{
    const std::lock_guard lock(m_lock);
    // Fit for display only: reopenLost takes the unmasked text from the connection itself.
    return m_database ? masked(QString::fromStdString(m_database->connectString())) : QString();
}

QString CODBCDatabaseBase::GetDataSourceName()
{
    const auto lock = Lock();
    return m_database && m_database->isOpen() ? GetInfoText(*m_database, SQL_DATA_SOURCE_NAME) : QString();
}

QString CODBCDatabaseBase::GetDatabaseName()
{
    const auto lock = Lock();
    return m_database && m_database->isOpen() ? GetInfoText(*m_database, SQL_DATABASE_NAME) : QString();
}

QString CODBCDatabaseBase::GetInfoText(odbc::OdbcConnection& connection, SQLUSMALLINT infoType)
{
    return QString::fromStdString(connection.infoText(infoType).value_or(std::string()));
}

short CODBCDatabaseBase::GetInfoNumber(odbc::OdbcConnection& connection, SQLUSMALLINT infoType)
{
    // A driver's own 0 and no answer look the same here, so storedName, which needs another
    // default, calls infoShort itself.
    return static_cast<short>(connection.infoShort(infoType).value_or(0));
}

SQL_TIMESTAMP_STRUCT CODBCDatabaseBase::GetCurrentTimestamp()
{
    // Read once, so that date and time belong together even around midnight. The last field counts
    // nanoseconds: 250 ms become 250000000, and the largest value, 999000000, still fits in 32
    // bits.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return { static_cast<SQLSMALLINT>(date.year()), static_cast<SQLUSMALLINT>(date.month()),
        static_cast<SQLUSMALLINT>(date.day()), static_cast<SQLUSMALLINT>(time.hour()),
        static_cast<SQLUSMALLINT>(time.minute()), static_cast<SQLUSMALLINT>(time.second()),
        static_cast<SQLUINTEGER>(time.msec()) * 1000000u };
}

bool CODBCDatabaseBase::IsDataSourceDefined(const QString& name)
{
    // Listed anew on each call, so a source defined since the last one is found. The name has to
    // match character for character.
    const odbc::DataSourceListing listing = odbc::listDataSources(odbc::DataSourceScope::All);
    const std::string wanted = name.toStdString();
    return std::find(listing.names.begin(), listing.names.end(), wanted) != listing.names.end();
}

} // namespace tw::archive
