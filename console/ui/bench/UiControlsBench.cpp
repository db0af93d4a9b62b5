// The list control's sort and the gradient bar's redraw against the same
// work done by Qt's plain classes.

#include "console/ui/CColorListCtrl.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/core/ItemRoles.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

// 10,000 rows of 10 columns: numbers in the odd columns, texts in the even.
void FillModel(QStandardItemModel& model)
{
    model.setColumnCount(kColumns);
    for (int row = 0; row < kRows; ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < kColumns; ++column) {
            // Stays within int, since the largest sum is about 80 million. 5003 is a prime that
            // does not divide 7919, so the values of a column repeat only after 5003 rows, and
            // 10,000 rows hold each value once or twice in scattered order. In column 1, row 0
            // gets 4669 and row 1 gets 2582.
            const int value = (row * 7919 + column * 104729) % 5003;
            auto* item = new QStandardItem(QString::number(value));
            if (column % 2 == 1)
                item->setData(value, tw::ui::RawValueRole);
            else
                item->setData(QStringLiteral("item %1").arg(value), tw::ui::RawValueRole);
            items.append(item);
        }
        // The model takes ownership of the items, so they are not deleted here.
        model.appendRow(items);
    }
}

// Shows a widget and lets the platform expose it, so that a repaint paints.
void ShowExposed(QWidget& widget)
{
    // The window handle can be null until the native window exists, hence the test before
    // isExposed(). After 100 rounds of up to 10 ms the wait ends without an error, and the
    // benchmark then runs on a widget that may not be exposed.
    widget.show();
    for (int round = 0; round < 100 && !(widget.windowHandle() != nullptr && widget.windowHandle()->isExposed());
         ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sorts by columns 1 and 2 in turn, so that every sort reorders the rows
// shown in the view.
void BM_SortByColumn(benchmark::State& state)
{
    QStandardItemModel model;
    FillModel(model);
    tw::ui::CColorListCtrl list;
    list.SetSourceModel(&model);
    list.resize(800, 400);
    int column = 1;
    for (auto _ : state) {
        list.SortByColumn(column, true);
        // Alternates 1, 2, 1 and so on, a number column and then a text column, so both kinds of
        // comparison are timed.
        column = 3 - column;
    }
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainProxySort(benchmark::State& state)
{
    QStandardItemModel model;
    FillModel(model);
    QSortFilterProxyModel proxy;
    // Makes the proxy compare the raw values, numbers as numbers, instead of the display strings
    // its default role would give.
    proxy.setSortRole(tw::ui::RawValueRole);
    proxy.setSourceModel(&model);
    QTreeView view;
    // The attached view has to follow each reordering, and that cost belongs to the comparison.
    // The model is declared first so that it outlives the proxy and the view using it.
    view.setModel(&proxy);
    view.resize(800, 400);
    int column = 1;
    for (auto _ : state) {
        proxy.sort(column, Qt::AscendingOrder);
        column = 3 - column;
    }
}
BENCHMARK(BM_PlainProxySort)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GradientRedraw(benchmark::State& state)
{
    tw::ui::CGradientProgressCtrl bar;
    bar.resize(300, 20);
    bar.ShowText(true);
    ShowExposed(bar);
    int position = 0;
    for (auto _ : state) {
        bar.SetPos(position);
        bar.Redraw();
        // Runs through 0 to 100 and wraps to 0, so the position differs on each pass and the bar
        // never repaints an unchanged value.
        position = (position + 1) % 101;
    }
}
BENCHMARK(BM_GradientRedraw)->UseRealTime();

void BM_PlainProgressRepaint(benchmark::State& state)
{
    QProgressBar bar;
    bar.resize(300, 20);
    bar.setTextVisible(true);
    ShowExposed(bar);
    int position = 0;
    for (auto _ : state) {
        bar.setValue(position);
        // repaint() paints before it returns; update() would only queue the work and leave it
        // outside the timed pass.
        bar.repaint();
        position = (position + 1) % 101;
    }
}
BENCHMARK(BM_PlainProgressRepaint)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must equal the registered ones, where UseRealTime() adds the "/real_time" suffix.
    // Renaming a benchmark function or dropping UseRealTime() means changing this table too.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_SortByColumn/real_time", "BM_PlainProxySort/real_time", 2.0 },
        { "BM_GradientRedraw/real_time", "BM_PlainProgressRepaint/real_time", 2.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
