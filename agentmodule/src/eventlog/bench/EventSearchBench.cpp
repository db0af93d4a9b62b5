// The event-log searches on a log of 100,000 records beside a plain
// sequential read of the same file: FindEventRecords with a one-day limit
// (it walks back from the newest record and stops at the first older one)
// and FindEventRecordsEx2 from the first record (every record resolved into
// a hash).

#include "agentmodule/src/eventlog/EventSearch.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::uint32_t kRecords = 100000;
constexpr std::int64_t kNow = 1800000000;
// The records span 200 days, so a day holds 500 of them.
constexpr std::int64_t kSpacing = 200 * 86400 / kRecords;

struct BenchLog {
    tw::testsupport::TempFolder folder { "tw-eventlog-bench" };
    bool filled = false;
};

const BenchLog& benchLog()
{
    static const auto log = [] {
        auto created = std::make_unique<BenchLog>();
        // No source names message files here: messages are the insertion strings.
        ::setenv("TARNWELL_REGISTRY_MACHINE", created->folder.file("registry").c_str(), 1);
        auto file = tw::eventlog::EventLogFile::OpenLog(created->folder.path(), "Bench", true);
        created->filled = file.isOk();
        for (std::uint32_t i = 0; created->filled && i < kRecords; ++i) {
            tw::eventlog::NewEvent event;
            event.timeGenerated = static_cast<std::uint32_t>(kNow - std::int64_t(kRecords - i) * kSpacing);
            event.eventId = 1000 + i % 7;
            event.sourceName = "BenchSource";
            event.computerName = "HOST";
            event.strings = { "record " + std::to_string(i), "second string" };
            created->filled = file->Append(event, event.timeGenerated).isOk();
        }
        return created;
    }();
    return *log;
}

void RawSequentialRead(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    if (!log.filled) {
        state.SkipWithError("the log could not be written");
        return;
    }
    std::string buffer(1 << 20, '\0');
    for (auto _ : state) {
        const int fd = ::open(log.folder.file("bench.evt").c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += static_cast<std::size_t>(got);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

void FindOneDay(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    tw::quenra::eventlog::EventFilter filter;
    filter.timeRange = 1;
    for (auto _ : state) {
        const tw::quenra::Records records = tw::quenra::eventlog::FindEventRecords(
            log.folder.path(), { "Bench" }, filter, 0, tw::quenra::eventlog::TimeForm::Timestamp, 1, kNow);
        if (records.empty())
            state.SkipWithError("no record found");
        state.counters["records"] = static_cast<double>(records.size());
    }
}

// The records of the last day read as FindOneDay reads them, without the
// search: the newest records backwards in 64 KiB blocks through the log file
// layer, each parsed and its fields copied into a record, up to the first
// record from before yesterday. Message files and sources are not looked up and
// times are not formatted, so FindOneDay's ratio to it is an upper bound of
// what the search adds.
void RawReadOneDay(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    // A one-day limit counts whole days: the records from yesterday's start on.
    const std::int64_t dayStart = (kNow / 86400 - 1) * 86400;
    for (auto _ : state) {
        auto file = tw::eventlog::EventLogFile::OpenLog(log.folder.path(), "Bench", false);
        tw::quenra::Records records;
        std::optional<std::int64_t> next;
        for (bool older = !file.isOk(); !older;) {
            const auto batch = file->ReadRecords(next, false, 64 * 1024);
            if (!batch || batch->records == 0)
                break;
            std::string_view rest(batch->bytes);
            for (std::uint32_t i = 0; i < batch->records && !older; ++i) {
                const auto view = tw::eventlog::ParseRecord(rest);
                if (!view)
                    break;
                rest.remove_prefix(view->length);
                older = view->timeGenerated < dayStart;
                if (older)
                    break;
                records.push_back({ std::to_string(view->recordNumber),
                    { { "time_generated", static_cast<std::int64_t>(view->timeGenerated) },
                        { "event_id", static_cast<std::int64_t>(view->eventId) },
                        { "event_type", static_cast<std::int64_t>(view->type) },
                        { "category", static_cast<std::int64_t>(view->category) },
                        { "source", std::string(view->sourceName) }, { "computer", std::string(view->computerName) },
                        { "message", std::string(view->strings) } } });
            }
            next = batch->next;
        }
        if (records.empty())
            state.SkipWithError("no record read");
        state.counters["records"] = static_cast<double>(records.size());
    }
}

void IncrementalFromTheFirst(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    for (auto _ : state) {
        const tw::quenra::eventlog::IncrementalResult result
            = tw::quenra::eventlog::FindEventRecordsIncrementally(log.folder.path(), "Bench", -1, 999999, "", 1, kNow);
        if (result.records.size() != kRecords)
            state.SkipWithError("not every record was read");
    }
}

BENCHMARK(RawSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReadOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IncrementalFromTheFirst)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "FindOneDay/real_time", "RawReadOneDay/real_time", 0,
            "upper bound: the baseline looks up no message file or source and formats no time" },
        { "IncrementalFromTheFirst/iterations:1/real_time", "RawSequentialRead/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
