// Paging through a 50,000 x 20 grid of text cells with banded rows, column
// base styles and a custom font, against a plain table view over a flat
// model that returns the same texts, colours and font to the default
// delegate. Both views are 800 x 600 offscreen and repaint every page.

#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/core/GridArithmetic.h"
#include "console/ui/grid/core/GridSerials.h"

#include "console/core/tests/SilentBoxes.h"
#include "console/messages/ReceiverRegistry.h"

#include "testing/GuiBenchRatios.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// With 20 columns this makes 1,000,000 cells in each model.
constexpr int kRows = 50000;
constexpr int kColumns = 20;
constexpr int kPages = 150;
constexpr std::uint32_t kBackground = 0x00F0E0D0;

// Both models take their texts from here, so the two views draw the same strings.
QString CellText(int row, int column)
{
    return QStringLiteral("Row %1 col %2").arg(row).arg(column);
}

tw::LOGFONT BenchFont()
{
    tw::LOGFONT font;
    // A negative height is the character height without internal leading, here 13 pixels, to match
    // setPixelSize(13) in FlatModel.
    font.lfHeight = -13;
    font.lfWeight = 400;
    font.SetFaceName(QStringLiteral("DejaVu Sans"));
    return font;
}

QColor Colour(std::uint32_t ref)
{
    // Red is in the lowest byte: 0x00F0E0D0 gives red 208, green 224 and blue 240.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The same texts, band colours and font from flat storage.
class FlatModel final : public QAbstractTableModel {
public:
    FlatModel()
        : m_font(QStringLiteral("DejaVu Sans"))
    {
        m_font.setPixelSize(13);
        m_texts.reserve(qsizetype(kRows) * kColumns);
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column)
                m_texts.append(CellText(row, column));
        m_band = Colour(tw::grid::BandColour(kBackground, 0xFFFFFF));
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            // Texts lie row by row: model row 2, column 3 is entry 2 * 20 + 3 = 43, which holds
            // "Row 3 col 4".
            return m_texts[qsizetype(index.row()) * kColumns + index.column()];
        case Qt::BackgroundRole:
            // Band rows count from 1, hence the added 1; one row per band matches the SetBanding
            // call in BM_GridPaging.
            return tw::grid::IsShadedRow(index.row() + 1, 1) ? m_band : QColor(Qt::white);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::FontRole:
            return m_font;
        default:
            return {};
        }
    }

private:
    QList<QString> m_texts;
    QFont m_font;
    QColor m_band;
};

void Page(QTableView& view)
{
    view.resize(800, 600);
    view.show();
    // Lets the pending show and layout events run, so the scroll bar has its real range and page
    // step before the first page.
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    for (int page = 0; page < kPages; ++page) {
        bar->setValue(bar->value() + bar->pageStep());
        // repaint() paints at once, whereas update() could merge several pages into one paint.
        view.viewport()->repaint();
    }
}

void BM_GridPaging(benchmark::State& state)
{
    tw::shell::ReceiverRegistry receivers;
    tw::grid::GridSerials serials;
    tw::test::SilentBoxes boxes;
    // The services are declared before the grid so that they outlive it; the optional ones stay
    // null.
    tw::grid::CDerivedGridWnd grid(tw::grid::GridServices { receivers, serials, boxes });
    grid.SetColCount(kColumns);
    grid.SetRowCount(kRows);
    // Filling through one Change call sends a single dataChanged over the cells instead of one for
    // each of the million values.
    grid.Model().Change([](tw::grid::GridCore& core) {
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column)
                core.SetValue(row, column, CellText(row, column));
        tw::grid::GridStyle base;
        base.interior = kBackground;
        base.textColour = 0;
        base.font = BenchFont();
        core.SetDataStyle(1, kColumns, base);
    });
    grid.Model().SetBanding(true, tw::grid::BandColour(kBackground, 0xFFFFFF), 1);
    for (auto _ : state) {
        // Every iteration starts from the top, so each one pages over the same rows.
        grid.verticalScrollBar()->setValue(0);
        Page(grid);
    }
}
BENCHMARK(BM_GridPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatPaging(benchmark::State& state)
{
    // Filled before the timed loop, and declared before the view so that it is destroyed after it.
    FlatModel model;
    QTableView view;
    view.setModel(&model);
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(0);
        Page(view);
    }
}
BENCHMARK(BM_FlatPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // UseRealTime() adds "/real_time" to the benchmark names, so the names here must carry it to
    // match.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_GridPaging/real_time", "BM_FlatPaging/real_time", 1.5 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
