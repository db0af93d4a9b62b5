// RegEnumAllValues and RegSaveKey on a key of 10,000 values beside the
// registry layer's own calls doing the same reads: values() of the key, and
// values() and subKeys() with the same text written to a file.

#include "agentmodule/src/registry/RegistryConvenience.h"
#include "agentmodule/src/registry/RegistryHive.h"
#include "agentmodule/src/registry/RegistryMirror.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>

#include "testing/BenchRatios.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

namespace registry_bench {

// main writes this many values and checks the count before a benchmark runs.
constexpr int kValues = 10000;
constexpr const char* kKey = "Software\\Bench";

void BM_RegEnumAllValues(benchmark::State& state)
{
    tw::quenra::registry::RegistryHandles handles;
    for (auto _ : state) {
        // A fresh Records in each pass, so no pass gains from room an earlier one allocated.
        tw::quenra::Records values;
        benchmark::DoNotOptimize(tw::quenra::registry::RegEnumAllValues(handles, { 0x80000002, kKey }, false, values));
    }
}
// UseRealTime appends "/real_time" to the benchmark's name, and the table in main looks the
// results up under that longer name.
BENCHMARK(BM_RegEnumAllValues)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LayerValues(benchmark::State& state)
{
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    for (auto _ : state)
        benchmark::DoNotOptimize(machine.values(kKey));
}
BENCHMARK(BM_LayerValues)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RegSaveKey(benchmark::State& state)
{
    const tw::testsupport::TempFolder folder("tw-hive");
    const tw::quenra::registry::RegistryKey key { tw::registry::Registry::localMachine(), kKey };
    for (auto _ : state) {
        // Each pass saves to the same path and unlinks it afterwards, so a save starts with no
        // file there. The unlink is inside the timed loop and counts towards the result.
        const std::string file = folder.file("hive");
        benchmark::DoNotOptimize(tw::quenra::registry::SaveHive(key, file).isOk());
        ::unlink(file.c_str());
    }
}
BENCHMARK(BM_RegSaveKey)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LayerReadAndWrite(benchmark::State& state)
{
    const tw::testsupport::TempFolder folder("tw-hive");
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    for (auto _ : state) {
        const auto values = machine.values(kKey);
        const auto names = machine.subKeys(kKey);
        std::string text;
        // The result is dereferenced without a check; main has already read the same key and its
        // count by then.
        for (const tw::registry::RegistryValue& value : *values)
            text += value.name + " " + value.data + "\n";
        // The temporary stream is flushed and closed at the end of this statement, so the write is
        // part of the timed pass.
        std::ofstream(folder.file("plain")) << text;
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_LayerReadAndWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace registry_bench

int main(int argc, char** argv)
{
    // Declared first in main and so destroyed last, which keeps it in place while the benchmarks
    // run.
    const tw::testsupport::PrivateRegistry registry;
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    // This has to come before the key file is written, because an ofstream does not create missing
    // folders.
    if (!machine.createKey(registry_bench::kKey).isOk())
        return 1;
    // The key file written at once in the layer's format (setting 10,000
    // values one by one rewrites the file each time); the names and texts
    // need no escapes.
    std::ofstream file(machine.root() / "software" / "bench" / ".key");
    file << "TWREG 1\nname Bench\n";
    for (int index = 0; index < registry_bench::kValues; ++index)
        file << "value string Value" << index << " TextOfValue" << index << "\n";
    // Closing flushes the buffered lines before values() reads them back, and a failed flush sets
    // the stream state tested next.
    file.close();
    if (!file || machine.values(registry_bench::kKey)->size() != static_cast<std::size_t>(registry_bench::kValues))
        return 1;
    using tw::testsupport::BenchRatio;
    // The names must match the registered ones exactly, with the suffix from UseRealTime; renaming
    // a benchmark function means changing its row here.
    static constexpr BenchRatio kRatios[] = {
        { "BM_RegEnumAllValues/real_time", "BM_LayerValues/real_time", 0 },
        { "BM_RegSaveKey/real_time", "BM_LayerReadAndWrite/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
