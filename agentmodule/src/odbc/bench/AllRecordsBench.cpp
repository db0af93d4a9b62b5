// ODBCAllRecords over 100,000 rows beside the library's own cursor read
// (ODBCxReadNextEx batches, values only touched) on the same private SQLite
// data source. Each side runs in a child process of its own, so its peak
// resident size is its own; the counters give both sides and their ratios.

#include "agentmodule/src/odbc/OdbcRecordReader.h"
#include "agentmodule/src/odbc/tests/RecordMap.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "testing/OdbcTestFolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using tw::quenra::odbc::test::RecordMap;

// fillTable() repeats this number inside its SQL text; if only one of them changes, both reads
// count as failed.
constexpr int kRecords = 100000;
constexpr const char* kDsn = "bench";

// The folder is created on the first call. That call has to come from the parent before it forks,
// so that the children inherit one and the same data source.
const tw::testsupport::OdbcTestFolder& configuration()
{
    static const auto folder = [] {
        auto created = std::make_unique<tw::testsupport::OdbcTestFolder>();
        created->addSqliteDataSource(kDsn, created->path() + "/bench.db");
        return created;
    }();
    return *folder;
}

// What one child measured.
struct Measured {
    bool ok = false;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs `work` in a child; its exit status tells whether it read every row.
template <typename Work> Measured inChild(Work work)
{
    // The time covers the fork, opening the data source and the child's exit as well as the
    // reading, equally for both sides.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // _exit skips the static destructors, so a child does not destroy the folder object it
    // inherited from the parent.
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage {};
    // wait4 reports the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
    // largest peak among all children waited for so far.
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return {};
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // A child ended by a signal fails the WIFEXITED test and so counts as not ok.
    return { WIFEXITED(status) && WEXITSTATUS(status) == 0, elapsed.count(), usage.ru_maxrss };
}

// The recursion yields i from 0 to 99999, which makes 100,000 rows with unique Ids.
bool fillTable()
{
    char error[512];
    return ODBCExecuteSQL(kDsn, "", "DROP TABLE IF EXISTS People", error)
        && ODBCExecuteSQL(kDsn, "", "CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT, Age INTEGER)", error)
        && ODBCExecuteSQL(kDsn, "",
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 100000) "
            "INSERT INTO People SELECT i, 'Person ' || i, i % 90 FROM n",
            error);
}

bool cursorRead()
{
    char error[512];
    if (!ODBCxReadPrepare(kDsn, "", "People", "", error))
        return false;
    long rows = 0;
    for (;;) {
        char* values = nullptr;
        char count[256] = {};
        int entries = 0;
        // The end of the data and a read error both leave the loop here; the row total compared at
        // the end tells them apart.
        if (!ODBCxReadNextEx(&values, count, &entries, error))
            break;
        rows += std::atol(count);
        benchmark::DoNotOptimize(values[0]);
        // Freed before the next batch is fetched, so the batches do not add up in the peak size.
        ODBCFreeString(values);
    }
    ODBCxReadEnd();
    return rows == kRecords;
}

bool allRecords()
{
    RecordMap records;
    std::string error;
    // Id is unique, so no record replaces another and the map's size equals the number of rows
    // read.
    return tw::quenra::odbc::ODBCAllRecords(kDsn, "", "People", "", "[Id]", records, error)
        && records.records.size() == kRecords;
}

void AllRecordsBesideCursorRead(benchmark::State& state)
{
    configuration();
    if (!inChild(fillTable).ok) {
        state.SkipWithError("the table could not be filled");
        return;
    }
    for (auto _ : state) {
        const Measured cursor = inChild(cursorRead);
        const Measured module = inChild(allRecords);
        if (!cursor.ok || !module.ok) {
            state.SkipWithError("not every record was read");
            return;
        }
        // The benchmark's own time is the module's side alone; the cursor's time appears only in
        // the counters.
        state.SetIterationTime(module.seconds);
        state.counters["cursor_ms"] = cursor.seconds * 1000;
        state.counters["module_ms"] = module.seconds * 1000;
        // Above 1 the module's read took longer than the plain cursor read.
        state.counters["time_ratio"] = module.seconds / cursor.seconds;
        state.counters["cursor_peak_kb"] = static_cast<double>(cursor.peakKilobytes);
        state.counters["module_peak_kb"] = static_cast<double>(module.peakKilobytes);
        state.counters["rss_ratio"]
            = static_cast<double>(module.peakKilobytes) / static_cast<double>(cursor.peakKilobytes);
    }
    state.counters["records"] = kRecords;
}

// Manual time is needed because the work happens in child processes. One iteration is enough, as a
// further one would overwrite the counters.
BENCHMARK(AllRecordsBesideCursorRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
