// GetPerfDataEx with 20 counters (the built-in pdh.dll over /proc, and the
// raw sample file read and written) beside the same kernel readings and
// sample file work done with plain calls.

#include "agentmodule/src/perfdata/PerfData.h"
#include "platform/pdh/ProcSnapshot.h"
#include "platform/pdh/RawSample.h"
#include "platform/posix/UniqueFd.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Builds the workload: 20 entries, two of them repeats of earlier Processor counters, so that the
// count matches kSamples in the plain benchmark.
tw::quenra::perfdata::CounterList twentyCounters()
{
    tw::quenra::perfdata::CounterList list;
    const std::pair<const char*, const char*> counters[] = {
        { "Processor", "% Processor Time" },
        { "Processor", "% User Time" },
        { "Processor", "% Privileged Time" },
        { "Memory", "Available Bytes" },
        { "Memory", "Available MBytes" },
        { "Memory", "Committed Bytes" },
        { "Memory", "Commit Limit" },
        { "System", "Context Switches/sec" },
        { "System", "Processor Queue Length" },
        { "System", "Threads" },
        { "System", "System Up Time" },
        { "PhysicalDisk", "Disk Reads/sec" },
        { "PhysicalDisk", "Disk Writes/sec" },
        { "PhysicalDisk", "Disk Read Bytes/sec" },
        { "PhysicalDisk", "Disk Write Bytes/sec" },
        { "Processor", "% Processor Time" },
        { "Processor", "% User Time" },
        { "Network Interface", "Bytes Received/sec" },
        { "Network Interface", "Bytes Sent/sec" },
        { "Network Interface", "Bytes Total/sec" },
    };
    for (const auto& [object, counter] : counters) {
        list.objects.emplace_back(object);
        list.counters.emplace_back(counter);
        const std::string_view name(object);
        // Processor and PhysicalDisk are asked for their total and Network Interface for the
        // loopback device; the other objects are given no instance.
        list.instances.emplace_back(name == "Processor" || name == "PhysicalDisk" ? "_Total"
                : name == "Network Interface"                                     ? "lo"
                                                                                  : "");
        // An empty index makes GetPerfDataEx pass kNoInstanceIndex.
        list.instanceIndexes.emplace_back();
    }
    return list;
}

// What the 20 counters cost without the counter library: the kernel's
// counters read twice as the library reads them (once when the counters are
// added, once when they are collected), and 20 raw samples read from and
// written back to a sample file.
void ReadSnapshotsAndSamples(benchmark::State& state)
{
    // Has to equal the length of twentyCounters(), or the two benchmarks handle different amounts
    // of sample data.
    constexpr std::size_t kSamples = 20;
    // The folder outlives the loop, so the samples written in one pass are read in the next, as
    // they are between calls of GetPerfDataEx.
    const tw::testsupport::TempFolder folder("tw-perfdata-bench");
    const std::string path = folder.file("samples.raw");
    for (auto _ : state) {
        // Both snapshots are taken although only the second is used below: the first stands for
        // the reading made while counters are added.
        const auto added = tw::pdh::ReadProcSnapshot({}, tw::pdh::FileTimeNow());
        const auto collected = tw::pdh::ReadProcSnapshot({}, tw::pdh::FileTimeNow());
        if (!added || !collected) {
            state.SkipWithError("the kernel's counters could not be read");
            break;
        }
        const tw::UniqueFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        std::string bytes(kSamples * tw::pdh::kRawSampleSize, '\0');
        const ssize_t got = ::pread(file.get(), bytes.data(), bytes.size(), 0);
        std::string written;
        for (std::size_t i = 0; i < kSamples; ++i) {
            // The start value for the first pass, when the file is still empty and the read gets 0
            // bytes. Later passes read all 20 records and decode each at 40 bytes times its index.
            tw::pdh::RawCounter sample { 0, collected->timeStamp, 0, 0, 0 };
            if (got == static_cast<ssize_t>(bytes.size()))
                sample = tw::pdh::DecodeRawSample(std::string_view(bytes).substr(i * tw::pdh::kRawSampleSize));
            // Makes the written records depend on the snapshot as well as on the old samples.
            sample.firstValue += static_cast<std::int64_t>(collected->contextSwitches);
            written += tw::pdh::EncodeRawSample(sample);
        }
        // Overwrites in place. GetPerfDataEx writes a new file and renames it over the old one, so
        // the ratio includes the price of that replacement.
        if (::pwrite(file.get(), written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
            state.SkipWithError("the sample file could not be written");
    }
}

// Times the whole call, including loading the library, adding the counters and closing the query,
// as nothing of these is kept between passes. The sample file does stay, so passes after the first
// find old samples.
void GetPerfDataTwenty(benchmark::State& state)
{
    const tw::testsupport::TempFolder folder("tw-perfdata-bench");
    const tw::quenra::perfdata::CounterList list = twentyCounters();
    const tw::quenra::perfdata::PerfSetup setup { tw::hostinfo::localPlatformVersion(),
        &tw::quenra::perfdata::PerfLibraryLoader() };
    for (auto _ : state) {
        // A fresh sink for each pass, so that no output builds up; with diagnostics off it
        // receives failure lines only.
        tw::quenra::StringSink output;
        const tw::quenra::perfdata::PerfData data
            = tw::quenra::perfdata::GetPerfDataEx(list, false, folder.file("samples.raw"), setup, output);
        if (!data.collected)
            state.SkipWithError("nothing collected");
        // Shown beside the timing, so a machine on which fewer than 20 counters could be added is
        // noticed: its time covers less work.
        state.counters["added"] = static_cast<double>(std::count(data.valid.begin(), data.valid.end(), "1"));
    }
}

// UseRealTime measures wall-clock time and adds "/real_time" to the benchmark's name. The entries
// in kRatios are spelled with that suffix and must change together with this.
BENCHMARK(ReadSnapshotsAndSamples)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GetPerfDataTwenty)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // Sets the full call against the plain one; both names have to match registered benchmarks.
    static constexpr BenchRatio kRatios[] = {
        { "GetPerfDataTwenty/real_time", "ReadSnapshotsAndSamples/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
