// A burst of 1,000 log entries through the log window (batching, icons,
// lazy lines, the per-tab maximum) against a plain tree widget that makes the
// same items and trims the same way.

#include "console/guiservices/CLogfileFrame.h"

#include "console/base/Clock.h"
#include "console/core/DiagnosticLog.h"
#include "console/settings/CPrefs.h"

#include "testing/GuiBenchRatios.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// Entry n goes to tab or tree n % 4, so each of the four receives 250 of the 1,000 entries, well
// above the maximum of 50.
constexpr int kEntries = 1000;
// Used by the plain tree only, which therefore deletes 200 of its 250 items per tree. The
// comparison is fair only while the log window trims to the same number.
constexpr int kMaximum = 50;
constexpr int kLinesPerEntry = 5;

QStringList Lines(int entry)
{
    QStringList lines;
    for (int line = 0; line < kLinesPerEntry; ++line)
        lines << QStringLiteral("line %1 of entry %2").arg(line).arg(entry);
    return lines;
}

void BM_LogWindowBurst(benchmark::State& state)
{
    // The log and the preferences are made once, outside the loop. The frame is made anew in each
    // iteration, so its construction is part of the measured time, as the widget's is on the other
    // side.
    tw::CDiagnosticLog log([] { return QDateTime::currentDateTime(); }, QString());
    tw::settings::CPrefs prefs;
    for (auto _ : state) {
        tw::ui::CLogfileFrame frame(log, prefs, tw::systemClock(), nullptr, nullptr, {});
        frame.show();
        tw::ui::CLogfileView& view = frame.View();
        for (int entry = 0; entry < kEntries; ++entry)
            view.OnLogEntry(std::make_unique<tw::CLogEntry>(
                entry % 4, entry % 8, QStringLiteral("entry %1").arg(entry), Lines(entry), QList<std::uint32_t> {}));
        // Puts the batched entries into the trees within the iteration, so the cost of making the
        // items is measured with the burst.
        view.ShowPendingEntries();
        benchmark::DoNotOptimize(view.Tree(0)->topLevelItemCount());
    }
}
BENCHMARK(BM_LogWindowBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainTreeBurst(benchmark::State& state)
{
    const QIcon icon(QPixmap(16, 16));
    for (auto _ : state) {
        QWidget frame;
        std::array<QTreeWidget*, 4> trees {};
        for (QTreeWidget*& tree : trees)
            tree = new QTreeWidget(&frame);
        frame.show();
        for (int entry = 0; entry < kEntries; ++entry) {
            QTreeWidget& tree = *trees[std::size_t(entry % 4)];
            const QStringList lines = Lines(entry);
            auto* item = new QTreeWidgetItem({ QDateTime::currentDateTime().toString(QStringLiteral("HH:mm "))
                + QStringLiteral("entry %1").arg(entry) });
            item->setIcon(0, icon);
            tree.addTopLevelItem(item);
            if (!lines.isEmpty())
                new QTreeWidgetItem(item, { QStringLiteral("Dummy") });
            // The oldest item is at the top. takeTopLevelItem hands over ownership, so the delete
            // is needed to free the item and its child.
            while (tree.topLevelItemCount() > kMaximum)
                delete tree.takeTopLevelItem(0);
        }
        benchmark::DoNotOptimize(trees[0]->topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // UseRealTime appends "/real_time" to a benchmark's name, so these names match only while both
    // registrations above keep it.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_LogWindowBurst/real_time", "BM_PlainTreeBurst/real_time", 2.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
