// The report control in virtual mode paged from top to end against Qt's
// table view over a table model doing the same: the same texts from the
// same generator, each page painted into an image of the same size; and a
// report control filled item by item (AddItem, as a report fills its rows)
// against the same items added to a bare item model, at two sizes, so that
// work that grows faster than the items shows as a growing ratio; and a
// range of every row selected on a filled control (Home, then Shift+End,
// the owner told of each row) against the selected bit set on each item of
// a bare item model and the item appended to a list, at the same two sizes;
// and every row selected and then inverted (Select All, Invert Selection),
// every row's bit set and then taken off again, against the same baseline.

#include "console/reports/reportctrl/CReportItemModel.h"
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "testing/GuiBenchRatios.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;
constexpr QSize kPage(1280, 1024);

QString CellText(int row, int column)
{
    return QStringLiteral("row %1 column %2").arg(row).arg(column);
}

// Answers the control's requests for items from the generator.
class GeneratorOwner final : public tw::reports::ReportNotifyOwner {
public:
    qint64 Notify(tw::reports::CReportNmhdr& record) override
    {
        if (record.code == tw::reports::RVN_GETDISPINFO) {
            tw::reports::CReportItem& item = static_cast<tw::reports::CReportDispInfo&>(record).item;
            if (item.subItem >= 0)
                item.text = CellText(item.item, item.subItem);
        }
        return 0;
    }
};

class GeneratorModel final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(CellText(index.row(), index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Column %1").arg(section);
        return {};
    }
};

void BM_ReportCtrlPaging(benchmark::State& state)
{
    GeneratorOwner owner;
    tw::reports::CReportCtrl control;
    control.SetOwner(&owner);
    control.ModifyStyle(0, tw::reports::RVS_OWNERDATA);
    for (int column = 0; column < kColumns; ++column) {
        tw::reports::CReportColumn entry;
        entry.width = kPage.width() / kColumns;
        entry.title = QStringLiteral("Column %1").arg(column);
        control.InsertColumn(column, entry);
        control.ShowColumn(column, column);
    }
    control.SetItemCount(kRows);
    control.resize(kPage);
    control.show();
    QImage image(control.viewport()->size(), QImage::Format_RGB32);
    qint64 pages = 0;
    for (auto _ : state) {
        control.Scroll(1, tw::reports::ReportTop);
        for (;;) {
            control.viewport()->render(&image);
            ++pages;
            const int first = control.GetScrollPos(1);
            control.Scroll(1, tw::reports::ReportPageDown);
            if (control.GetScrollPos(1) == first)
                break;
        }
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportCtrlPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableViewPaging(benchmark::State& state)
{
    GeneratorModel model;
    QTableView view;
    view.setModel(&model);
    // Rows as high as the control's, so that both show as many per page.
    const QFontMetrics metrics(view.font());
    view.verticalHeader()->setMinimumSectionSize(0);
    view.verticalHeader()->setDefaultSectionSize(metrics.height() + metrics.leading() + 2);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setDefaultSectionSize(kPage.width() / kColumns);
    view.resize(kPage);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    qint64 pages = 0;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(0);
        for (;;) {
            view.viewport()->render(&image);
            ++pages;
            const int first = view.verticalScrollBar()->value();
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            if (view.verticalScrollBar()->value() == first)
                break;
        }
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TableViewPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportCtrlAddItems(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        tw::reports::CReportCtrl control;
        control.InsertColumn(0, tw::reports::CReportColumn {});
        control.ShowColumn(0, 0);
        control.resize(kPage);
        for (int item = 0; item < count; ++item)
            control.AddItem(CellText(item, 0));
        benchmark::DoNotOptimize(control.GetItemCount());
    }
}
BENCHMARK(BM_ReportCtrlAddItems)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ItemModelAddItems(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        tw::reports::CReportItemModel model;
        model.InsertColumn(0, tw::reports::CReportColumn {});
        for (int item = 0; item < count; ++item) {
            tw::reports::CReportItem record;
            record.item = item;
            record.mask = tw::reports::RVIM_TEXT;
            record.text = CellText(item, 0);
            model.InsertItem(&record);
        }
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ItemModelAddItems)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One column of the numbered texts, shown at the page's size.
void ShowFilled(tw::reports::CReportCtrl& control, int count)
{
    control.InsertColumn(0, tw::reports::CReportColumn {});
    control.ShowColumn(0, 0);
    control.resize(kPage);
    for (int item = 0; item < count; ++item)
        control.AddItem(CellText(item, 0));
    control.show();
}

void BM_ReportCtrlSelectRange(benchmark::State& state)
{
    const int count = int(state.range(0));
    GeneratorOwner owner;
    tw::reports::CReportCtrl control;
    control.SetOwner(&owner);
    ShowFilled(control, count);
    for (auto _ : state) {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QCoreApplication::sendEvent(&control, &home);
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&control, &end);
        benchmark::DoNotOptimize(control.GetFirstSelectedItem());
    }
}
BENCHMARK(BM_ReportCtrlSelectRange)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportCtrlInvertSelection(benchmark::State& state)
{
    const int count = int(state.range(0));
    tw::reports::CReportCtrl control;
    ShowFilled(control, count);
    for (auto _ : state) {
        control.SelectAll();
        control.InvertSelection();
        benchmark::DoNotOptimize(control.GetFirstSelectedItem());
    }
}
BENCHMARK(BM_ReportCtrlInvertSelection)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ItemModelSelectItems(benchmark::State& state)
{
    const int count = int(state.range(0));
    tw::reports::CReportItemModel model;
    model.InsertColumn(0, tw::reports::CReportColumn {});
    for (int item = 0; item < count; ++item) {
        tw::reports::CReportItem record;
        record.item = item;
        model.InsertItem(&record);
    }
    for (auto _ : state) {
        QList<int> selection;
        for (int item = 0; item < count; ++item) {
            model.StoreItemState(item, model.GetItemState(item) | tw::reports::RVIS_SELECTED);
            selection.append(item);
        }
        model.SetSelectionList(selection);
        for (int item = 0; item < count; ++item)
            model.StoreItemState(item, model.GetItemState(item) & ~quint32(tw::reports::RVIS_SELECTED));
        benchmark::DoNotOptimize(model.SelectionList().size());
    }
}
BENCHMARK(BM_ItemModelSelectItems)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_ReportCtrlPaging/real_time", "BM_TableViewPaging/real_time", 1.5 },
        { "BM_ReportCtrlAddItems/5000/real_time", "BM_ItemModelAddItems/5000/real_time", 12.0 },
        { "BM_ReportCtrlAddItems/50000/real_time", "BM_ItemModelAddItems/50000/real_time", 12.0 },
        { "BM_ReportCtrlSelectRange/5000/real_time", "BM_ItemModelSelectItems/5000/real_time", 20.0 },
        { "BM_ReportCtrlSelectRange/50000/real_time", "BM_ItemModelSelectItems/50000/real_time", 20.0 },
        { "BM_ReportCtrlInvertSelection/5000/real_time", "BM_ItemModelSelectItems/5000/real_time", 6.0 },
        { "BM_ReportCtrlInvertSelection/50000/real_time", "BM_ItemModelSelectItems/50000/real_time", 6.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
