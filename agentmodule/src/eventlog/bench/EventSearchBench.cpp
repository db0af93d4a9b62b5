// The event-log searches on a log of 100,000 records beside a plain read of
// the same file that decodes every record's fixed fields: FindEventRecords
// with a one-day limit (it walks back from the newest record and stops at
// the first older one) and FindEventRecordsEx2 from the first record (every
// record resolved into a hash).

#include "agentmodule/src/eventlog/EventSearch.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kRecords = 100000;
constexpr std::int64_t kNow = 1800000000;
// The records span 200 days, so a day holds 500 of them.
constexpr std::int64_t kSpacing = 200 * 86400 / kRecords;
// The size of the pieces FindEventRecordsEx2 reads a log in.
constexpr std::size_t kPieceSize = 1 << 18;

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

// The baseline: the file read as the search reads it, from its first record
// on in pieces of 256 KiB into one buffer made for the walk (a record that
// runs past a piece's end starts the next piece), and every record's
// length, signature and closing length checked and its fixed fields
// decoded, as a reader that hands out records does.
void ReadAndDecodeFixedFields(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    if (!log.filled) {
        state.SkipWithError("the log could not be written");
        return;
    }
    using tw::eventlog::kRecordFixedSize;
    using tw::eventlog::LoadU32;
    auto load16 = [](std::string_view bytes, std::size_t at) {
        return static_cast<std::uint16_t>(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
    };
    for (auto _ : state) {
        tw::UniqueFd fd(::open(log.folder.file("bench.evt").c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info { };
        if (!fd.isValid() || ::fstat(fd.get(), &info) != 0) {
            state.SkipWithError("the log could not be opened");
            return;
        }
        const auto size = static_cast<std::uint64_t>(info.st_size);
        const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
        std::uint64_t sum = 0;
        std::uint32_t records = 0;
        bool sound = true;
        for (std::uint64_t offset = tw::eventlog::kFileHeaderSize; sound && offset < size;) {
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, size - offset));
            if (!tw::readExactlyAt(fd.get(), piece.get(), length, offset)) {
                state.SkipWithError("the log could not be read");
                return;
            }
            std::string_view rest(piece.get(), length);
            while (rest.size() >= kRecordFixedSize + 4) {
                const std::uint32_t recordLength = LoadU32(rest, 0);
                if (recordLength > rest.size() && recordLength <= kPieceSize && offset + length < size)
                    break; // it starts the next piece
                sound = recordLength >= kRecordFixedSize + 4 && recordLength <= rest.size()
                    && LoadU32(rest, 4) == tw::eventlog::kRecordSignature
                    && LoadU32(rest, recordLength - 4) == recordLength;
                if (!sound)
                    break;
                sum += LoadU32(rest, 8) + LoadU32(rest, 12) + LoadU32(rest, 16) + LoadU32(rest, 20);
                sum += load16(rest, 24) + load16(rest, 26) + load16(rest, 28);
                sum += LoadU32(rest, 36) + LoadU32(rest, 40) + LoadU32(rest, 44) + LoadU32(rest, 48)
                    + LoadU32(rest, 52);
                ++records;
                rest.remove_prefix(recordLength);
            }
            sound = sound && rest.size() < length;
            offset += length - rest.size();
        }
        if (records != kRecords)
            state.SkipWithError("not every record was decoded");
        benchmark::DoNotOptimize(sum);
    }
}

void FindOneDay(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    tw::quenra::eventlog::EventFilter filter;
    filter.timeRange = 1;
    for (auto _ : state) {
        const tw::quenra::RecordTable records = tw::quenra::eventlog::FindEventRecords(
            log.folder.path(), { "Bench" }, filter, 0, tw::quenra::eventlog::TimeForm::Timestamp, 1, kNow);
        if (records.Empty())
            state.SkipWithError("no record found");
        state.counters["records"] = static_cast<double>(records.Size());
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
        tw::quenra::RecordTable records(
            { "time_generated", "event_id", "event_type", "category", "source", "computer", "message" });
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
                records.AddRecord(std::to_string(view->recordNumber));
                records.AddNumber(view->timeGenerated);
                records.AddNumber(view->eventId);
                records.AddNumber(view->type);
                records.AddNumber(view->category);
                records.AddText(view->sourceName);
                records.AddText(view->computerName);
                records.AddText(view->strings);
            }
            next = batch->next;
        }
        if (records.Empty())
            state.SkipWithError("no record read");
        state.counters["records"] = static_cast<double>(records.Size());
    }
}

void IncrementalFromTheFirst(benchmark::State& state)
{
    const BenchLog& log = benchLog();
    for (auto _ : state) {
        const tw::quenra::eventlog::IncrementalResult result
            = tw::quenra::eventlog::FindEventRecordsIncrementally(log.folder.path(), "Bench", -1, 999999, "", 1, kNow);
        if (result.records.Size() != kRecords)
            state.SkipWithError("not every record was read");
    }
}

BENCHMARK(ReadAndDecodeFixedFields)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReadOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IncrementalFromTheFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The heap in a fixed state, as in a process that has searched before:
    // the 100,000 hashes a search returns are not given back to the system
    // when they are freed, nor the read buffers mapped anew each time.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "FindOneDay/real_time", "RawReadOneDay/real_time", 0,
            "upper bound: the baseline looks up no message file or source and formats no time" },
        { "IncrementalFromTheFirst/real_time", "ReadAndDecodeFixedFields/real_time", 3.0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
