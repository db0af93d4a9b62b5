// The display splitter's rows: the chart row hidden at the start, shown at
// three quarters the first time, hidden and shown again with its height, and
// taking the splitter's growth while it shows.

#include "console/display/ui/CDspSplitterWnd.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_splitter_wnd_test {

// Each test starts from a shown 600 by 400 splitter with the chart as row 0 and the grid as row 1,
// the chart already hidden.
class CDspSplitterWndTest : public ::testing::Test {
protected:
    // The chart is hidden before the first show, so the first layout already gives the grid the
    // whole height. Events are run at the end because the tests read heights that only a finished
    // layout has.
    CDspSplitterWndTest()
    {
        m_splitter.addWidget(m_chart);
        m_splitter.addWidget(m_grid);
        m_splitter.resize(600, 400);
        m_splitter.StartWithChartHidden();
        m_splitter.show();
        QApplication::processEvents();
    }

    // The height both rows share while the handle shows. With a handle of 5, for example, a chart
    // of 300 leaves the grid 400 - 5 - 300 = 95.
    int Space() const { return m_splitter.height() - m_splitter.handleWidth(); }

    CDspSplitterWnd m_splitter { Qt::Vertical };
    static QWidget* Pane()
    {
        auto* pane = new QWidget;
        // A plain QWidget takes no focus, and the focus test needs both rows to accept it.
        pane->setFocusPolicy(Qt::StrongFocus);
        return pane;
    }

    QWidget* m_chart = Pane();
    QWidget* m_grid = Pane();
};

TEST_F(CDspSplitterWndTest, StartsWithTheGridAlone)
{
    EXPECT_FALSE(m_splitter.IsChartShown());
    EXPECT_FALSE(m_splitter.AllRowsShown());
    EXPECT_EQ(m_splitter.HiddenRow(), 0);
    EXPECT_TRUE(m_chart->isHidden());
    EXPECT_EQ(m_grid->height(), 400);
    // A hidden row reports -1, not 0.
    EXPECT_EQ(m_splitter.GetRowHeight(0), -1);
}

TEST_F(CDspSplitterWndTest, FirstShowGivesTheChartThreeQuarters)
{
    m_splitter.ShowChart();
    QApplication::processEvents();
    EXPECT_TRUE(m_splitter.IsChartShown());
    EXPECT_TRUE(m_splitter.AllRowsShown());
    EXPECT_FALSE(m_chart->isHidden());
    // Three quarters of the full height of 400, not of Space(): the handle's width comes off the
    // grid.
    EXPECT_EQ(m_splitter.GetRowHeight(0), 300);
    EXPECT_EQ(m_grid->height(), Space() - 300);
    // A second show changes nothing.
    m_splitter.ShowChart();
    EXPECT_EQ(m_splitter.GetRowHeight(0), 300);
}

TEST_F(CDspSplitterWndTest, HideAndShowRestoreTheChartHeight)
{
    m_splitter.ShowChart();
    m_splitter.SetRowHeight(0, 120);
    QApplication::processEvents();
    EXPECT_EQ(m_splitter.GetRowHeight(0), 120);

    m_splitter.HideChart();
    QApplication::processEvents();
    EXPECT_FALSE(m_splitter.IsChartShown());
    EXPECT_TRUE(m_chart->isHidden());
    EXPECT_EQ(m_grid->height(), 400);
    // A second hide changes nothing.
    m_splitter.HideChart();
    EXPECT_EQ(m_splitter.HiddenRow(), 0);

    m_splitter.ShowChart();
    QApplication::processEvents();
    EXPECT_EQ(m_splitter.GetRowHeight(0), 120);
    EXPECT_EQ(m_grid->height(), Space() - 120);
}

TEST_F(CDspSplitterWndTest, TheChartRowTakesTheSplittersGrowth)
{
    m_splitter.ShowChart();
    QApplication::processEvents();
    // The grid's height has to stay as it is through both resizes. The chart goes from 300 to 420
    // when the splitter grows by 120, then to 250 when it shrinks by 170.
    const int grid = m_grid->height();
    m_splitter.resize(600, 520);
    QApplication::processEvents();
    EXPECT_EQ(m_grid->height(), grid);
    EXPECT_EQ(m_splitter.GetRowHeight(0), 420);
    m_splitter.resize(600, 350);
    QApplication::processEvents();
    EXPECT_EQ(m_grid->height(), grid);
    EXPECT_EQ(m_splitter.GetRowHeight(0), 250);

    // With the chart hidden the grid takes it.
    m_splitter.HideChart();
    m_splitter.resize(600, 450);
    QApplication::processEvents();
    EXPECT_EQ(m_grid->height(), 450);
}

TEST_F(CDspSplitterWndTest, HidingTheFocusedRowMovesTheFocus)
{
    m_splitter.ShowChart();
    // hasFocus() is true only in the active window.
    m_splitter.activateWindow();
    m_chart->setFocus();
    QApplication::processEvents();
    m_splitter.HideRow(0);
    EXPECT_TRUE(m_grid->hasFocus());
    m_splitter.ShowRow(0);
    EXPECT_TRUE(m_splitter.AllRowsShown());
    EXPECT_EQ(m_splitter.indexOf(m_chart), 0);
}

TEST_F(CDspSplitterWndTest, ShowRowAtAnotherPosition)
{
    m_splitter.ShowChart();
    m_splitter.HideRow(0);
    // The argument is the position where the hidden row comes back, so 1 puts the chart below the
    // grid.
    m_splitter.ShowRow(1);
    EXPECT_EQ(m_splitter.indexOf(m_chart), 1);
    EXPECT_EQ(m_splitter.indexOf(m_grid), 0);
}

} // namespace dsp_splitter_wnd_test
} // namespace tw::display
