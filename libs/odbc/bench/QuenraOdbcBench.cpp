// 100,000 records inserted and read back through the library's exports
// (1000 records per ODBCAddRecord call, ODBCxReadNextEx blocks) and, in the
// same run, through plain ODBC calls (a prepared INSERT with bound
// parameters; a SELECT with bound columns); then 10,000 records added one per
// call, as forwarded requests arrive. All use one private SQLite data source
// with synchronous writes off, each on its own table. Reads fill their table
// first when no insert has run before them.

#include "testing/OdbcTestFolder.h"

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tw::testsupport::OdbcTestFolder;

// Measures the library's insert and read paths against the same work done with direct ODBC calls.
// prepareTable drops and recreates a table, and libraryFill and plainFill load it; the insert
// cases time those fills, while the read cases run them once, untimed, as setup. Failures travel
// through benchmark::State: a helper calls SkipWithError and the fills also return false so that
// the caller stops. main passes the insert pair and the read pair to the ratio runner by benchmark
// name.
constexpr int kRecords = 100000;
// Must divide kRecords evenly, because libraryFill always builds whole batches: 100000 / 1000
// gives 100 calls. With a remainder it would insert too many rows and the count check in
// LibraryRead would fail.
constexpr int kRecordsPerCall = 1000;
// Records added one per call, each call on a connection of its own.
constexpr int kSingleRecords = 10000;
// PlainConnection spells this name out again in its connect string, so the two must change
// together.
constexpr const char* kDsn = "bench";

// The private configuration with the data source "bench", made on first use.
const OdbcTestFolder& configuration()
{
    // The static pointer keeps the folder alive until the process exits, so the returned reference
    // stays valid across benchmarks.
    static const auto folder = [] {
        auto created = std::make_unique<OdbcTestFolder>();
        created->addSqliteDataSource(kDsn, created->path() + "/bench.db");
        return created;
    }();
    return *folder;
}

// Leaves the table empty. The inserts supply only Name and Age; SQLite numbers Id itself because
// it is an INTEGER PRIMARY KEY. A failure is reported through state alone.
void prepareTable(benchmark::State& state, const char* table)
{
    // Called for its side effect: the data source must exist before the first call that names it.
    // The plain ODBC cases rely on this too, since they connect only after prepareTable has run.
    configuration();
    char error[512];
    const std::string drop = std::string("DROP TABLE IF EXISTS ") + table;
    const std::string create
        = std::string("CREATE TABLE ") + table + " (Id INTEGER PRIMARY KEY, Name TEXT, Age INTEGER)";
    // The short circuit skips CREATE after a failed DROP, so error still holds the first reason.
    if (!ODBCExecuteSQL(kDsn, "", drop.c_str(), error) || !ODBCExecuteSQL(kDsn, "", create.c_str(), error)) {
        state.SkipWithError(error);
    }
}

std::string name(int n)
{
    return "Person " + std::to_string(n);
}

// Fills LibraryPeople through the library; false (and the benchmark skipped) on failure.
bool libraryFill(benchmark::State& state)
{
    char error[512];
    for (int first = 0; first < kRecords; first += kRecordsPerCall) {
        std::string record;
        for (int n = first; n < first + kRecordsPerCall; ++n) {
            // The terminators are added as char '\0'; a string literal "\0" would append nothing.
            // For n = 91 the entries are "Name=Person 91", "Age=1" (91 % 90) and "@".
            record += "Name=" + name(n) + '\0' + "Age=" + std::to_string(n % 90) + '\0' + "@" + '\0';
        }
        // This extra NUL ends the whole list. No length is passed, so it is what marks the end.
        record += '\0';
        if (!ODBCAddRecord(kDsn, "", "LibraryPeople", record.c_str(), error)) {
            state.SkipWithError(error);
            return false;
        }
    }
    return true;
}

void LibraryInsert(benchmark::State& state)
{
    for (auto _ : state) {
        // Keeps the drop and create out of the measured time.
        state.PauseTiming();
        prepareTable(state, "LibraryPeople");
        state.ResumeTiming();
        if (!libraryFill(state)) {
            return;
        }
    }
    state.counters["records"] = kRecords;
}

void LibraryInsertOnePerCall(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepareTable(state, "SinglePeople");
        state.ResumeTiming();
        char error[512];
        for (int n = 0; n < kSingleRecords; ++n) {
            // A single record needs no "@" entry: n = 5 gives "Name=Person 5", "Age=5" and the
            // closing NUL.
            const std::string record = "Name=" + name(n) + '\0' + "Age=" + std::to_string(n % 90) + '\0' + '\0';
            if (!ODBCAddRecord(kDsn, "", "SinglePeople", record.c_str(), error)) {
                state.SkipWithError(error);
                return;
            }
        }
    }
    state.counters["records"] = kSingleRecords;
}

void LibraryRead(benchmark::State& state)
{
    // Cases run in random order: the first read fills the table itself.
    static const bool filled = [&] {
        // Recreating the table first makes the row count exactly kRecords, whatever ran before.
        // This happens once per process and ahead of the timed loop.
        prepareTable(state, "LibraryPeople");
        return libraryFill(state);
    }();
    if (!filled) {
        return;
    }
    for (auto _ : state) {
        char error[512];
        if (!ODBCxReadPrepare(kDsn, "", "LibraryPeople", "", error)) {
            state.SkipWithError(error);
            return;
        }
        int rows = 0;
        for (;;) {
            char* values = nullptr;
            char count[16];
            int entries = 0;
            // Returns 0 both at the end of the rows and on a failed fetch; the row count after the
            // loop tells them apart.
            if (!ODBCxReadNextEx(&values, count, &entries, error)) {
                break;
            }
            // The block's row count arrives as text. At no more than 1000 rows a block, a full
            // read takes at least 100 successful calls.
            rows += std::atoi(count);
            benchmark::DoNotOptimize(values[0]);
            // Each block is a new allocation owned by the caller, so it is released before the
            // next one is requested.
            ODBCFreeString(values);
        }
        ODBCxReadEnd();
        if (rows != kRecords) {
            state.SkipWithError("not every record was read back");
        }
    }
    state.counters["records"] = kRecords;
}

// The plain ODBC side: one connection, checked calls.
class PlainConnection {
public:
    PlainConnection()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // The ODBC version must be set before a connection handle is allocated from the
        // environment. The attribute is an integer passed in the pointer argument.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        // NOPROMPT makes an incomplete connect string fail instead of opening a dialog. Callers
        // must check ok() before using statement().
        m_ok = SQL_SUCCEEDED(
            SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)"DSN=bench", SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt);
    }
    ~PlainConnection()
    {
        // Handles go in reverse order of creation, and the connection must be closed before its
        // handle can be freed.
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    bool ok() const { return m_ok; }
    SQLHSTMT statement() const { return m_stmt; }

private:
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    SQLHSTMT m_stmt = nullptr;
    bool m_ok = false;
};

// Fills PlainPeople with plain calls; false (and the benchmark skipped) on failure.
bool plainFill(benchmark::State& state)
{
    PlainConnection connection;
    SQLHSTMT statement = connection.statement();
    char nameBuffer[64];
    SQLINTEGER age = 0;
    SQLLEN nameLength = 0;
    SQLLEN ageLength = 0;
    if (!connection.ok()
        || !SQL_SUCCEEDED(
            SQLPrepare(statement, (SQLCHAR*)"INSERT INTO PlainPeople (Name, Age) VALUES (?, ?)", SQL_NTS))) {
        state.SkipWithError("cannot prepare the insert");
        return false;
    }
    // Binding stores addresses, not values: each SQLExecute reads the buffers afresh, so one
    // binding serves the whole loop and the variables must outlive it.
    SQLBindParameter(
        statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 64, 0, nameBuffer, sizeof(nameBuffer), &nameLength);
    SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &age, 0, &ageLength);
    for (int n = 0; n < kRecords; ++n) {
        const std::string text = name(n);
        // The longest text, "Person 99999", takes 13 bytes with its NUL, well within the 64-byte
        // buffer.
        std::memcpy(nameBuffer, text.c_str(), text.size() + 1);
        nameLength = static_cast<SQLLEN>(text.size());
        age = n % 90;
        if (!SQL_SUCCEEDED(SQLExecute(statement))) {
            state.SkipWithError("insert failed");
            return false;
        }
    }
    return true;
}

void PlainInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepareTable(state, "PlainPeople");
        state.ResumeTiming();
        if (!plainFill(state)) {
            return;
        }
    }
    state.counters["records"] = kRecords;
}

void PlainRead(benchmark::State& state)
{
    static const bool filled = [&] {
        prepareTable(state, "PlainPeople");
        return plainFill(state);
    }();
    if (!filled) {
        return;
    }
    for (auto _ : state) {
        // Connecting inside the loop counts towards the time, as opening the data source in
        // ODBCxReadPrepare does for LibraryRead.
        PlainConnection connection;
        SQLHSTMT statement = connection.statement();
        if (!connection.ok()
            || !SQL_SUCCEEDED(SQLExecDirect(statement, (SQLCHAR*)"SELECT * FROM PlainPeople", SQL_NTS))) {
            state.SkipWithError("cannot select");
            return;
        }
        char id[32];
        char nameBuffer[256];
        char age[32];
        SQLLEN lengths[3];
        // Column numbers follow the CREATE TABLE order Id, Name, Age. All three are fetched as
        // text, the form in which the library returns its values.
        SQLBindCol(statement, 1, SQL_C_CHAR, id, sizeof(id), &lengths[0]);
        SQLBindCol(statement, 2, SQL_C_CHAR, nameBuffer, sizeof(nameBuffer), &lengths[1]);
        SQLBindCol(statement, 3, SQL_C_CHAR, age, sizeof(age), &lengths[2]);
        int rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(statement))) {
            benchmark::DoNotOptimize(nameBuffer[0]);
            ++rows;
        }
        if (rows != kRecords) {
            state.SkipWithError("not every record was read back");
        }
    }
    state.counters["records"] = kRecords;
}

// These modifiers become part of the benchmark name, as in "LibraryInsert/iterations:1/real_time",
// so changing them means changing kRatios as well.
BENCHMARK(LibraryInsert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibraryRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainInsert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibraryInsertOnePerCall)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // LibraryInsertOnePerCall is absent because it has no plain ODBC counterpart.
    static constexpr BenchRatio kRatios[] = {
        { "LibraryInsert/iterations:1/real_time", "PlainInsert/iterations:1/real_time", 1.2 },
        { "LibraryRead/iterations:1/real_time", "PlainRead/iterations:1/real_time", 1.2 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
