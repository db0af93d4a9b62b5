// 100,000 rows of a private SQLite data source read through
// CODBCDynamicRecordset (every field's display text) and counted with
// CountRecords; in the same run the same rows read with plain SQLFetch and
// SQLGetData into the same texts, and counted with plain SQLFetchScroll
// calls on the same static cursor.

#include "console/archive/CODBCDynamicRecordset.h"
#include "console/archive/FieldConversions.h"
#include "platform/odbc/OdbcConnection.h"
#include "testing/BenchRatios.h"
#include "testing/OdbcTestFolder.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr const char* kDsn = "archive_bench";

// The private configuration, its data source and the filled table, made on
// first use, before any case starts its clock.
tw::odbc::OdbcConnection& connection()
{
    static const auto folder = [] {
        auto created = std::make_unique<tw::testsupport::OdbcTestFolder>();
        created->addSqliteDataSource(kDsn, created->path() + "/bench.db");
        return created;
    }();
    static tw::odbc::OdbcConnection open;
    if (!open.isOpen() && open.open(std::string("DSN=") + kDsn + ";")) {
        (void)open.executeDirect("CREATE TABLE People (Id INTEGER, Name VARCHAR(40), Age INTEGER)");
        (void)open.executeDirect("BEGIN");
        (void)open.executeDirect("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + std::to_string(kRows - 1) + ") INSERT INTO People SELECT i, 'Person ' || i, i % 90 FROM n");
        (void)open.executeDirect("COMMIT");
    }
    return open;
}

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
        for (; !records.IsEOF(); (void)records.MoveNext()) {
            for (int field = 0; field < records.GetFieldCount(); ++field) {
                QString text;
                records.GetFieldText(field, text, tw::archive::kLongDataNone);
                characters += static_cast<std::size_t>(text.size());
            }
        }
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
            SQLWCHAR name[41] = {};
            SQLLEN indicator = 0;
            SQLGetData(statement, 1, SQL_C_SLONG, &id, sizeof(id), &indicator);
            SQLGetData(statement, 2, SQL_C_WCHAR, name, sizeof(name), &indicator);
            SQLGetData(statement, 3, SQL_C_SLONG, &age, sizeof(age), &indicator);
            characters += static_cast<std::size_t>(QString::number(id).size()
                + QString::fromUtf16(reinterpret_cast<const char16_t*>(name)).size() + QString::number(age).size());
        }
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
        SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
        SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT * FROM People")), SQL_NTS);
        int count = 0;
        if (SQL_SUCCEEDED(SQLFetchScroll(statement, SQL_FETCH_NEXT, 0))) {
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

BENCHMARK(DynamicRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DynamicCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "DynamicRead/real_time", "PlainRead/real_time", 1.5 },
        { "DynamicCount/real_time", "PlainCount/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
