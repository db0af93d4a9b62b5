// The filter pass of the multi-select dialog over 10,000 entries against
// the same matching done by a plain loop.

#include "console/ui/CColorListCtrl.h"
#include "console/ui/core/EntriesFilterProxy.h"
#include "console/ui/core/EntriesModel.h"

#include "testing/GuiBenchRatios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 10000;

QStringList Entries()
{
    QStringList entries;
    for (int i = 0; i < kEntries; ++i)
        entries.append(QStringLiteral("Agent-%1.Example.NET").arg((i * 7919) % 100000, 5, 10, QLatin1Char('0')));
    return entries;
}

// Two filters in turn, so that every pass changes the rows shown.
const QString kFilters[] = { QStringLiteral(" 7 "), QStringLiteral("42") };

// What the dialog's timer runs: the Available list's model refilled with
// the candidates and the filter set anew, under the list that shows them.
void BM_FilterPass(benchmark::State& state)
{
    const QStringList entries = Entries();
    tw::ui::EntriesModel model;
    tw::ui::EntriesFilterProxy proxy;
    proxy.setSourceModel(&model);
    tw::ui::CColorListCtrl list;
    list.SetSourceModel(&proxy);
    list.resize(300, 400);
    int turn = 0;
    for (auto _ : state) {
        model.SetEntries(entries);
        proxy.SetFilter(kFilters[turn]);
        benchmark::DoNotOptimize(proxy.rowCount());
        turn = 1 - turn;
    }
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFilter(benchmark::State& state)
{
    const QStringList entries = Entries();
    int turn = 0;
    for (auto _ : state) {
        const QString filter = kFilters[turn].toLower().trimmed();
        QStringList passed;
        for (const QString& entry : entries) {
            if (entry.toLower().contains(filter))
                passed.append(entry);
        }
        benchmark::DoNotOptimize(passed.size());
        turn = 1 - turn;
    }
}
BENCHMARK(BM_PlainFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_FilterPass/real_time", "BM_PlainFilter/real_time", 0.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
