// A document window's live rows under a table view: 100,000 records in
// batches of 1,000 through LiveRowsModel, against a QStandardItemModel
// under the same view receiving the same rows item by item, as the list
// controls are filled: a row inserted, then each of its cells set; and,
// without a goal, against the same model receiving each row whole. Every
// view takes its events after each batch.

#include "console/ui/core/LiveRowsModel.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;
constexpr int kBatch = 1000;
const QStringList kHeaders { QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("State"),
    QStringLiteral("Time") };

// The batches a worker would post: every row keyed by its host.
QList<QList<tw::ui::LiveRow>> Batches()
{
    QList<QList<tw::ui::LiveRow>> batches;
    for (int first = 0; first < kRecords; first += kBatch) {
        QList<tw::ui::LiveRow> batch;
        for (int i = first; i < first + kBatch; ++i) {
            const QString key = QStringLiteral("host-%1").arg(i);
            batch.append({ key, { key, (i * 7919) % 5003, QStringLiteral("ok"), QStringLiteral("09:00:00") } });
        }
        batches.append(batch);
    }
    return batches;
}

void ShowView(QTableView& view, QAbstractItemModel& model)
{
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
}

void BM_LiveRowsBatches(benchmark::State& state)
{
    const QList<QList<tw::ui::LiveRow>> batches = Batches();
    for (auto _ : state) {
        tw::ui::LiveRowsModel model(kHeaders);
        QTableView view;
        ShowView(view, model);
        for (const QList<tw::ui::LiveRow>& batch : batches) {
            model.ApplyBatch(batch);
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_LiveRowsBatches)->Unit(benchmark::kMillisecond)->UseRealTime();

// A standard item model fed the batches a row at a time by `addRow`, the
// view updated after each batch.
template <typename AddRow> void FeedStandardModel(benchmark::State& state, AddRow addRow)
{
    const QList<QList<tw::ui::LiveRow>> batches = Batches();
    for (auto _ : state) {
        QStandardItemModel model;
        model.setHorizontalHeaderLabels(kHeaders);
        QTableView view;
        ShowView(view, model);
        for (const QList<tw::ui::LiveRow>& batch : batches) {
            for (const tw::ui::LiveRow& row : batch)
                addRow(model, row);
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_StandardItemsOneByOne(benchmark::State& state)
{
    FeedStandardModel(state, [](QStandardItemModel& model, const tw::ui::LiveRow& row) {
        const int at = model.rowCount();
        model.insertRow(at);
        for (int column = 0; column < row.values.size(); ++column) {
            auto* item = new QStandardItem;
            item->setData(row.values[column], Qt::DisplayRole);
            model.setItem(at, column, item);
        }
    });
}
BENCHMARK(BM_StandardItemsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kinder baseline: each row appended whole, its cells made first.
void BM_StandardRowsOneByOne(benchmark::State& state)
{
    FeedStandardModel(state, [](QStandardItemModel& model, const tw::ui::LiveRow& row) {
        QList<QStandardItem*> items;
        for (const QVariant& value : row.values) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            items.append(item);
        }
        model.appendRow(items);
    });
}
BENCHMARK(BM_StandardRowsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_LiveRowsBatches/real_time", "BM_StandardItemsOneByOne/real_time", 0.5 },
        { "BM_LiveRowsBatches/real_time", "BM_StandardRowsOneByOne/real_time", 0.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
