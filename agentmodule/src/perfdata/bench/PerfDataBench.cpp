// GetPerfDataEx with 20 counters (the built-in pdh.dll over /proc, and the
// raw sample file read and written) beside one read of /proc/stat.

#include "agentmodule/src/perfdata/PerfData.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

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
        list.instances.emplace_back(name == "Processor" || name == "PhysicalDisk" ? "_Total"
                : name == "Network Interface"                                     ? "lo"
                                                                                  : "");
        list.instanceIndexes.emplace_back();
    }
    return list;
}

void ReadProcStat(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream file("/proc/stat");
        std::ostringstream text;
        text << file.rdbuf();
        benchmark::DoNotOptimize(text.str().size());
    }
}

void GetPerfDataTwenty(benchmark::State& state)
{
    const tw::testsupport::TempFolder folder("tw-perfdata-bench");
    const tw::quenra::perfdata::CounterList list = twentyCounters();
    const tw::quenra::perfdata::PerfSetup setup { tw::hostinfo::localPlatformVersion(),
        &tw::quenra::perfdata::PerfLibraryLoader() };
    for (auto _ : state) {
        tw::quenra::StringSink output;
        const tw::quenra::perfdata::PerfData data
            = tw::quenra::perfdata::GetPerfDataEx(list, false, folder.file("samples.raw"), setup, output);
        if (!data.collected)
            state.SkipWithError("nothing collected");
        state.counters["added"] = static_cast<double>(std::count(data.valid.begin(), data.valid.end(), "1"));
    }
}

BENCHMARK(ReadProcStat)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GetPerfDataTwenty)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "GetPerfDataTwenty/real_time", "ReadProcStat/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
