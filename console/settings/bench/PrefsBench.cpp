// Loading and saving the program settings against a real authorization
// server on loopback: one round trip per value (the 111 rows and the 14
// values of the grid font). The baseline makes as many plain opcode-1 round
// trips (reading one integer setting) on the same client, in the same run.
// Items per second are values per second.

#include "console/settings/tests/PrefsBed.h"

#include "testing/BenchRatios.h"
#include "testing/TempHome.h"

#include <benchmark/benchmark.h>

namespace tw::settings {
namespace {

constexpr int kFontValues = 14;
constexpr int kRoundTrips = kPrefCount + kFontValues;

// Home, XDG folders and TMPDIR in a private folder, before anything runs.
const testsupport::TempHome g_home;

// The bed with its server, started from the main thread, which the server
// process needs for its life.
test::PrefsBed& bed()
{
    static test::PrefsBed prefs;
    return prefs;
}

// Logged on, with every value stored once, so that every case meets the
// same settings on the server.
bool ready()
{
    static const bool loggedOn = [] {
        if (!bed().LogOn(QStringLiteral("bench")))
            return false;
        bed().storage.Save();
        return true;
    }();
    return loggedOn;
}

void BM_PrefsSave(benchmark::State& state)
{
    if (!ready()) {
        state.SkipWithError("the server could not be started");
        return;
    }
    for (auto _ : state)
        bed().storage.Save();
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrefsLoad(benchmark::State& state)
{
    if (!ready()) {
        state.SkipWithError("the server could not be started");
        return;
    }
    for (auto _ : state)
        bed().storage.Load();
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_PrefsLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Opcode1RoundTrips(benchmark::State& state)
{
    if (!ready()) {
        state.SkipWithError("the server could not be started");
        return;
    }
    const QString name = PrefsStorage::StoreName(kClockPosition);
    for (auto _ : state) {
        for (int i = 0; i < kRoundTrips; ++i)
            benchmark::DoNotOptimize(bed().client->RegGetInt(name, 0));
    }
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_Opcode1RoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tw::settings

int main(int argc, char** argv)
{
    tw::settings::ready();
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_PrefsLoad/real_time", "BM_Opcode1RoundTrips/real_time", 1.5 },
        { "BM_PrefsSave/real_time", "BM_Opcode1RoundTrips/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
