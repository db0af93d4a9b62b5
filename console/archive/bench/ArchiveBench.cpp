// 100,000 rows of a private SQLite data source read through
// CODBCDynamicRecordset (every field's display text) and counted with
// CountRecords; in the same run the same rows read with plain SQLFetch and
// SQLGetData into the same texts, and counted with plain SQLFetchScroll
// calls on the same static cursor.
//
// 100,000 sent alarms stored through CODBCArchive::ArchiveAlarm, beside a
// plain SQLPrepare once and an SQLExecute per row with the same values
// bound; one commit per row, on a SQLite data source that does not wait
// for the disk, and again on a private PostgreSQL when one can be started.

#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCDynamicRecordset.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/FieldConversions.h"
#include "console/archive/LineData.h"
#include "console/base/Clock.h"
#include "console/core/ProgramFolders.h"
#include "console/messages/ReceiverRegistry.h"
#include "platform/odbc/OdbcConnection.h"
#include "testing/BenchRatios.h"
#include "testing/OdbcTestFolder.h"
#include "testing/PostgresServer.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// Also the result the count cases must reach, and the number of rows one iteration of an insert
// case stores.
constexpr int kRows = 100000;
constexpr const char* kDsn = "archive_bench";
// A database of its own, so the insert cases leave the table of the read cases alone.
constexpr const char* kInsertDsn = "archive_bench_insert";
constexpr const char* kPostgresDsn = "archive_bench_postgres";

// The private configuration and its data sources, made on first use.
tw::testsupport::OdbcTestFolder& folder()
{
    // Built by the first call and kept until the process ends, so all cases share one folder.
    static const auto made = [] {
        auto created = std::make_unique<tw::testsupport::OdbcTestFolder>();
        created->addSqliteDataSource(kDsn, created->path() + "/bench.db");
        // Opened for appending, because truncating would lose the data sources already written
        // there. The temporary stream closes at the end of the statement, so the section is on
        // disk before a connection looks for it.
        std::ofstream(created->path() + "/odbc.ini", std::ios::app)
            << "[" << kInsertDsn << "]\nDriver=SQLite3\nSyncPragma=OFF\nDatabase=" << created->path()
            << "/insert.db\n\n";
        return created;
    }();
    return *made;
}

// The private PostgreSQL and its data source; null when none can be started.
tw::testsupport::PostgresServer* postgres()
{
    // A failed start is remembered as null as well, so it is tried once and both PostgreSQL cases
    // are then skipped.
    static const auto server = []() -> std::unique_ptr<tw::testsupport::PostgresServer> {
        auto started = std::make_unique<tw::testsupport::PostgresServer>();
        std::string error;
        if (tw::testsupport::PostgresServer::findPrograms().empty() || !started->start(error)) {
            return nullptr;
        }
        const std::string connect = started->connectString();
        // Takes what stands between "key=" and the next ";": from "Server=h;Port=5;" the key
        // "Port" gives "5". The key must be present.
        const auto value = [&connect](const std::string& key) {
            const size_t start = connect.find(key + "=") + key.size() + 1;
            return connect.substr(start, connect.find(';', start) - start);
        };
        // Calling folder() inside this initialiser means it is complete before the server object
        // is, so at exit the server is destroyed first.
        std::ofstream(folder().path() + "/odbc.ini", std::ios::app)
            << "[" << kPostgresDsn << "]\nDriver=PostgreSQL Unicode\nServername=" << value("Server")
            << "\nPort=" << value("Port") << "\nDatabase=postgres\nUsername=" << value("Uid") << "\n\n";
        return started;
    }();
    return server.get();
}

// The filled table of the read cases, made before any case starts its clock.
tw::odbc::OdbcConnection& connection()
{
    // Makes the data source before it is looked up by name, and since the folder is then older
    // than the static connection, the connection is closed before the folder goes.
    folder();
    static tw::odbc::OdbcConnection open;
    // The table is filled once, since later calls find the connection open. The recursion starts
    // at 0 and adds a row while i < 99,999, so Id runs from 0 to 99,999, which is 100,000 rows;
    // Age repeats 0 to 89.
    if (!open.isOpen() && open.open(std::string("DSN=") + kDsn + ";")) {
        (void)open.executeDirect("CREATE TABLE People (Id INTEGER, Name VARCHAR(40), Age INTEGER)");
        (void)open.executeDirect("BEGIN");
        (void)open.executeDirect("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + std::to_string(kRows - 1) + ") INSERT INTO People SELECT i, 'Person ' || i, i % 90 FROM n");
        (void)open.executeDirect("COMMIT");
    }
    return open;
}

// Each iteration opens a new recordset, so the time covers running the query as well as reading
// the rows.
void DynamicRead(benchmark::State& state)
{
    connection();
    for (auto _ : state) {
        tw::archive::CODBCDynamicRecordset records(connection());
        records.SetSqlQuery(QStringLiteral("SELECT * FROM People"));
        if (!records.Open()) {
            state.SkipWithError("open failed");
            return;
        }
        std::size_t characters = 0;
        // Open has already fetched the first row, so each row is read before the move to the next.
        for (; !records.IsEOF(); (void)records.MoveNext()) {
            for (int field = 0; field < records.GetFieldCount(); ++field) {
                QString text;
                records.GetFieldText(field, text, tw::archive::kLongDataNone);
                characters += static_cast<std::size_t>(text.size());
            }
        }
        // Makes the sum count as used, so the compiler cannot drop the reading that produced it.
        benchmark::DoNotOptimize(characters);
    }
}

void PlainRead(benchmark::State& state)
{
    connection();
    for (auto _ : state) {
        SQLHSTMT statement = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, connection().handle(), &statement);
        SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT * FROM People")), SQL_NTS);
        std::size_t characters = 0;
        while (SQL_SUCCEEDED(SQLFetch(statement))) {
            SQLINTEGER id = 0;
            SQLINTEGER age = 0;
            // Room for the column's 40 characters and the terminator; the longest name, "Person
            // 99999", has 12.
            SQLWCHAR name[41] = {};
            SQLLEN indicator = 0;
            // Columns are read in rising order, which ODBC demands unless the driver reports that
            // it allows others.
            SQLGetData(statement, 1, SQL_C_SLONG, &id, sizeof(id), &indicator);
            SQLGetData(statement, 2, SQL_C_WCHAR, name, sizeof(name), &indicator);
            SQLGetData(statement, 3, SQL_C_SLONG, &age, sizeof(age), &indicator);
            // Builds a QString for each value so that this case also pays for the texts. The row
            // with Id 0 adds 1 + 8 + 1 = 10 characters.
            characters += static_cast<std::size_t>(QString::number(id).size()
                + QString::fromUtf16(reinterpret_cast<const char16_t*>(name)).size() + QString::number(age).size());
        }
        // Freeing the handle also closes the cursor, so the next iteration starts from nothing, as
        // the recordset case does.
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        benchmark::DoNotOptimize(characters);
    }
}

void DynamicCount(benchmark::State& state)
{
    connection();
    for (auto _ : state) {
        tw::archive::CODBCDynamicRecordset records(connection());
        records.SetSqlQuery(QStringLiteral("SELECT * FROM People"));
        QString error;
        // Comparing with kRows keeps a wrong or failed count from being reported as a time.
        if (!records.Open() || records.CountRecords(error) != kRows) {
            state.SkipWithError("count failed");
            return;
        }
    }
}

// What CountRecords does, in plain calls: the query run on a static cursor,
// its first row fetched as Open does, then every row fetched again from the
// first without reading a value.
void PlainCount(benchmark::State& state)
{
    connection();
    for (auto _ : state) {
        SQLHSTMT statement = nullptr;
        SQLAllocHandle(SQL_HANDLE_STMT, connection().handle(), &statement);
        // Must be set before the query runs. The default cursor only moves forward and could not
        // go back with SQL_FETCH_FIRST.
        SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
        SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT * FROM People")), SQL_NTS);
        int count = 0;
        // This row is not counted here, because the loop goes back to it; an empty result leaves
        // the count at 0.
        if (SQL_SUCCEEDED(SQLFetchScroll(statement, SQL_FETCH_NEXT, 0))) {
            // The first pass fetches from the start, the later ones go on with SQL_FETCH_NEXT,
            // until a fetch finds no row.
            for (SQLSMALLINT orientation = SQL_FETCH_FIRST; SQL_SUCCEEDED(SQLFetchScroll(statement, orientation, 0));
                 orientation = SQL_FETCH_NEXT)
                ++count;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        if (count != kRows) {
            state.SkipWithError("count failed");
            return;
        }
    }
}

// The values of every stored alarm.
struct AlarmValues {
    QString title = QStringLiteral("Disk full");
    QString level = QStringLiteral("Critical");
    QStringList description = { QStringLiteral("C: has"), QStringLiteral("no space left") };
    QStringList text = { QStringLiteral("Free: 0 bytes"), QStringLiteral("Used: 100%") };
};

// An archive on `dsn`, its alarm table emptied.
class BenchArchive {
public:
    explicit BenchArchive(const char* dsn)
        : m_archive(
            m_lookup, m_folders, { tw::systemClock(), m_notice, [dsn] { return QString::fromLatin1(dsn); } }, {})
    {
        m_opened = m_archive.Open();
        // The insert cases on one data source share this table, so it is emptied for each of them.
        // A failed delete clears m_opened, and the case is skipped rather than timed on a filled
        // table.
        tw::odbc::OdbcConnection empty;
        if (m_opened && empty.open(std::string("DSN=") + dsn + ";")) {
            m_opened = empty.executeDirect("DELETE FROM ALARMDATA_EX").isOk();
        }
    }
    bool IsOpen() const { return m_opened; }
    tw::archive::CODBCArchive& Archive() { return m_archive; }

private:
    // Order matters: m_archive is handed the members above it, and m_notice is handed m_receivers,
    // so each must be built before its user and destroyed after it.
    tw::CProgramFolders m_folders;
    tw::archive::CODBCLookup m_lookup;
    tw::shell::ReceiverRegistry m_receivers;
    tw::archive::ArchiveNotice m_notice { m_receivers };
    tw::archive::CODBCArchive m_archive;
    bool m_opened = false;
};

void archiveAlarms(benchmark::State& state, const char* dsn)
{
    // Opening and emptying happen before the state loop and are not timed.
    BenchArchive archive(dsn);
    if (!archive.IsOpen()) {
        state.SkipWithError("the archive did not open");
        return;
    }
    const AlarmValues values;
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            if (!archive.Archive().ArchiveAlarm(values.title, values.level, values.description, values.text)) {
                state.SkipWithError("an alarm was not stored");
                return;
            }
        }
    }
}

// The same rows with one statement prepared once and executed per row.
void plainInserts(benchmark::State& state, const char* dsn)
{
    // Serves here to open the archive and empty its table; the timed rows go in through the second
    // connection.
    BenchArchive archive(dsn);
    tw::odbc::OdbcConnection connection;
    if (!archive.IsOpen() || !connection.open(std::string("DSN=") + dsn + ";")) {
        state.SkipWithError("the data source did not open");
        return;
    }
    const AlarmValues values;
    // The column takes a single text, so the two lines become "C: has no space left".
    const QString description = values.description.join(QChar(u' '));
    // 13 + 1 + 10 units and the terminator make 50 bytes.
    const QByteArray text = tw::archive::LinesToBytes(values.text, false);
    // ODBC wants lengths in bytes, two for each UTF-16 unit: "Disk full" has 9 units, so 18.
    SQLLEN titleLength = values.title.size() * 2;
    SQLLEN levelLength = values.level.size() * 2;
    SQLLEN descriptionLength = description.size() * 2;
    SQLLEN textLength = text.size();
    // For a type of fixed size the driver looks here only for the NULL mark, so 0 means that a
    // value is present.
    SQLLEN timeLength = 0;
    SQL_TIMESTAMP_STRUCT time {};
    SQLHSTMT statement = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &statement);
    const std::string sql = "INSERT INTO ALARMDATA_EX (ALARMTITLE, ALARMLEVEL, ALARMDESCRIPTION, ENTRYTEXT, ALARMTIME) "
                            "VALUES (?, ?, ?, ?, ?)";
    SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // Points into the string's own buffer, so the string must stay alive and unchanged until the
    // last execute.
    const auto wide
        = [](const QString& value) { return const_cast<char16_t*>(reinterpret_cast<const char16_t*>(value.utf16())); };
    // Binding stores addresses, not values. The bound variables must therefore outlive the loop,
    // and one binding serves every row.
    SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, values.title.size(), 0,
        wide(values.title), titleLength, &titleLength);
    SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, values.level.size(), 0,
        wide(values.level), levelLength, &levelLength);
    SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, description.size(), 0, wide(description),
        descriptionLength, &descriptionLength);
    SQLBindParameter(statement, 4, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, text.size(), 0,
        const_cast<char*>(text.constData()), textLength, &textLength);
    // 19 is the length of "yyyy-mm-dd hh:mm:ss"; the 0 after it means no fractional digits.
    SQLBindParameter(
        statement, 5, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &time, 0, &timeLength);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            // Read anew for each row, inside the timed part.
            const QDateTime now = tw::systemClock().now();
            // Writes into the bound variable, from which the next SQLExecute takes its value. The
            // fraction stays 0 to agree with the binding.
            time = { static_cast<SQLSMALLINT>(now.date().year()), static_cast<SQLUSMALLINT>(now.date().month()),
                static_cast<SQLUSMALLINT>(now.date().day()), static_cast<SQLUSMALLINT>(now.time().hour()),
                static_cast<SQLUSMALLINT>(now.time().minute()), static_cast<SQLUSMALLINT>(now.time().second()), 0 };
            if (!SQL_SUCCEEDED(SQLExecute(statement))) {
                state.SkipWithError("a row was not inserted");
                // Leaves the row loop instead of returning, so the statement handle is still freed
                // below.
                break;
            }
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

void ArchiveAlarms(benchmark::State& state)
{
    // The data source must be in the configuration before it is opened by name.
    folder();
    archiveAlarms(state, kInsertDsn);
}

void PlainInserts(benchmark::State& state)
{
    folder();
    plainInserts(state, kInsertDsn);
}

void ArchiveAlarmsPostgres(benchmark::State& state)
{
    // A successful start has also made the folder and added the data source, so no call of
    // folder() is needed here.
    if (!postgres()) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    archiveAlarms(state, kPostgresDsn);
}

void PlainInsertsPostgres(benchmark::State& state)
{
    if (!postgres()) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    plainInserts(state, kPostgresDsn);
}

// Wall-clock time, since CPU time of this process would miss waiting and the work of a database
// server.
BENCHMARK(DynamicRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DynamicCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCount)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration already stores 100,000 rows; further ones would add to a table that is emptied
// only before the loop.
BENCHMARK(ArchiveAlarms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(PlainInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ArchiveAlarmsPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(PlainInsertsPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // The names must match what the registrations produce: UseRealTime adds "/real_time", and
    // Iterations(1) puts "/iterations:1" before it. A change to a registration needs the same
    // change here.
    static constexpr BenchRatio kRatios[] = {
        { "DynamicRead/real_time", "PlainRead/real_time", 1.5 },
        { "DynamicCount/real_time", "PlainCount/real_time", 0 },
        { "ArchiveAlarms/iterations:1/real_time", "PlainInserts/iterations:1/real_time", 1.5 },
        { "ArchiveAlarmsPostgres/iterations:1/real_time", "PlainInsertsPostgres/iterations:1/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
