/*
 * Drives a tree with a column header through a fixture holding three columns and a small tree with
 * one collapsed and one expanded root. Tests resize, fit and click the header or the rows, then
 * compare the window's widths with those its inner tree keeps. Expected fitted widths are computed
 * from the tree's own font and indentation, so they hold for whatever font is in use. A model
 * tester watches the model throughout and aborts on an inconsistent change.
 */
#include "console/ui/CColumnTreeWnd.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ccolumn_tree_wnd_test {

using tw::ui::CColumnTreeWnd;
using tw::ui::ColumnTreeModel;

// Columns of 100, 60 and 80 pixels give the total of 240 that the tests start from. The window is
// 400 wide, which leaves empty space to the right of the columns.
class CColumnTreeWndTest : public ::testing::Test {
protected:
    CColumnTreeWndTest()
        : m_tester(&m_wnd.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        // An index of -1 appends the column, so the three get the numbers 0, 1 and 2 in this
        // order.
        m_wnd.InsertColumn(-1, QStringLiteral("Name"), 100);
        m_wnd.InsertColumn(-1, QStringLiteral("Kind"), 60);
        m_wnd.InsertColumn(-1, QStringLiteral("Size"), 80);
        ColumnTreeModel& model = m_wnd.Model();
        // Tabs split the text into one field per column; the item is its own row and its fields
        // are read through sibling indexes.
        m_first = model.InsertItem(QStringLiteral("first\tfolder\t2"));
        // The parent is never expanded by the fixture, so this long text separates fitting to
        // shown items from fitting to all items.
        m_hidden = model.InsertItem(
            QStringLiteral("inside a collapsed item\ta kind text longer than any shown under a root\t1"), m_first);
        m_second = model.InsertItem(QStringLiteral("second\tfolder"));
        m_open = model.InsertItem(QStringLiteral("open\tshown under the second root"), m_second);
        m_plain = model.InsertItem(QStringLiteral("no tabs at all"));
        m_wnd.m_tree.expand(m_second);
        m_wnd.resize(400, 200);
        m_wnd.show();
    }

    int textWidth(const QString& text) const { return QFontMetrics(m_wnd.m_tree.font()).horizontalAdvance(text); }
    // Takes x from the middle of the header section and y from the item's row, so a click lands in
    // the column even where the item has no text. The row must be visible, or visualRect gives an
    // empty rectangle.
    QPoint inColumn(const QModelIndex& item, int column) const
    {
        const QRect row = m_wnd.m_tree.visualRect(item);
        const int x = m_wnd.m_header->sectionViewportPosition(column) + m_wnd.m_header->sectionSize(column) / 2;
        return { x, row.center().y() };
    }

    // Must stay declared before the tester, which takes the address of this window's model in its
    // constructor and is destroyed first.
    CColumnTreeWnd m_wnd;
    QAbstractItemModelTester m_tester;
    // Persistent indexes stay valid while later items are inserted; plain ones might not.
    QPersistentModelIndex m_first, m_hidden, m_second, m_open, m_plain;
};

TEST_F(CColumnTreeWndTest, ColumnsShowTheFieldsAndTheirWidthsAreKept)
{
    EXPECT_EQ(m_wnd.TotalWidth(), 240);
    EXPECT_EQ(m_wnd.ColumnWidth(0), 100);
    EXPECT_EQ(m_wnd.ColumnWidth(2), 80);
    EXPECT_EQ(m_wnd.m_tree.m_cxFirstColumn, 100);
    EXPECT_EQ(m_wnd.m_tree.m_cxAllColumns, 240);
    EXPECT_EQ(m_wnd.m_tree.ColumnIndent(), 9);
    EXPECT_EQ(m_plain.sibling(m_plain.row(), 0).data().toString(), QStringLiteral("no tabs at all"));
    // An item with fewer fields than columns gives an empty text for the rest.
    EXPECT_EQ(m_plain.sibling(m_plain.row(), 1).data().toString(), QString());
    EXPECT_EQ(m_first.sibling(m_first.row(), 2).data().toString(), QStringLiteral("2"));

    // Dragging a divider ends in the same header call. Growing column 1 from 60 to 70 must raise
    // the total to 250 in the window and in the tree's own copy.
    m_wnd.m_header->resizeSection(1, 70);
    EXPECT_EQ(m_wnd.TotalWidth(), 250);
    EXPECT_EQ(m_wnd.m_tree.m_cxAllColumns, 250);
}

TEST_F(CColumnTreeWndTest, OnlySixteenColumnsCount)
{
    for (int column = 3; column < 16; ++column)
        EXPECT_EQ(m_wnd.InsertColumn(-1, QString::number(column), 40), column);
    // The refused column returns -1 and adds nothing: three columns of 240 in total plus thirteen
    // of 40 make 760, without the 500.
    EXPECT_EQ(m_wnd.InsertColumn(-1, QStringLiteral("seventeenth"), 500), -1);
    EXPECT_EQ(m_wnd.m_header->count(), 16);
    EXPECT_EQ(m_wnd.TotalWidth(), 240 + 13 * 40);
}

TEST_F(CColumnTreeWndTest, FittingMeasuresEveryRootItemsShownDescendants)
{
    // Column 1: the child of the collapsed first item does not count, the
    // child of the expanded second root does.
    m_wnd.FitColumnToContent(1, true);
    // The fitted width is the widest text plus 20 pixels.
    EXPECT_EQ(m_wnd.ColumnWidth(1), textWidth(QStringLiteral("shown under the second root")) + 20);
    // With false the collapsed child is measured too, and its longer text now decides the width.
    m_wnd.FitColumnToContent(1, false);
    EXPECT_EQ(m_wnd.ColumnWidth(1), textWidth(QStringLiteral("a kind text longer than any shown under a root")) + 20);

    // Column 0 adds the indent per level, one more for the root decoration.
    const int indent = m_wnd.m_tree.indentation();
    // "open" is one level down and so gets two indents, the roots one. The collapsed child's text
    // is left out, since the call below fits to shown items.
    const int expected = std::max({ textWidth(QStringLiteral("no tabs at all")) + indent,
        textWidth(QStringLiteral("open")) + 2 * indent, textWidth(QStringLiteral("second")) + indent });
    m_wnd.FitColumnToContent(0, true);
    EXPECT_EQ(m_wnd.ColumnWidth(0), expected + 20);
    EXPECT_EQ(m_wnd.TotalWidth(), m_wnd.ColumnWidth(0) + m_wnd.ColumnWidth(1) + 80);
}

TEST_F(CColumnTreeWndTest, ADividerDoubleClickFitsToTheItemsShown)
{
    QHeaderView* header = m_wnd.m_header;
    // The last pixel of section 1, at 100 + 60 - 1 = 159, lies within the header's grip for the
    // divider that resizes column 1.
    const int divider = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(divider, header->height() / 2));
    EXPECT_EQ(m_wnd.ColumnWidth(1), textWidth(QStringLiteral("shown under the second root")) + 20);
}

TEST_F(CColumnTreeWndTest, ClicksSelectByColumnsAndDoubleClicksAreSentOn)
{
    QWidget* viewport = m_wnd.m_tree.viewport();
    // The item has no text in column 2, yet a click there still selects its row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inColumn(m_plain, 2));
    EXPECT_EQ(m_wnd.m_tree.currentIndex().row(), m_plain.row());
    // Row numbers restart under every parent, so the row alone would not prove that the root item
    // is current.
    EXPECT_FALSE(m_wnd.m_tree.currentIndex().parent().isValid());

    // Right of every column: the selection stays.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(300, m_wnd.m_tree.visualRect(m_first).center().y()));
    EXPECT_EQ(m_wnd.m_tree.currentIndex().row(), m_plain.row());

    QSignalSpy doubleClicked(&m_wnd, &CColumnTreeWnd::doubleClicked);
    // A double click comes after the press and release of a first click.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inColumn(m_first, 1));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inColumn(m_first, 1));
    EXPECT_EQ(doubleClicked.count(), 1);
    // The item started out collapsed, so the double click both sent the signal and opened it.
    EXPECT_TRUE(m_wnd.m_tree.isExpanded(m_first));
}

TEST_F(CColumnTreeWndTest, ScrollingStopsAtTheLastColumnsAndNeverGoesNegative)
{
    // Narrower than the 240 pixels of columns, so there is something to scroll. The events are
    // processed before the viewport is measured, to let pending layout work finish.
    m_wnd.resize(150, 200);
    QCoreApplication::processEvents();
    QScrollBar* bar = m_wnd.m_tree.horizontalScrollBar();
    const int viewportWidth = m_wnd.m_tree.viewport()->width();
    // The range ends where the last column's right edge meets the viewport's right edge.
    EXPECT_EQ(bar->maximum(), 240 - viewportWidth);
    EXPECT_EQ(bar->singleStep(), CColumnTreeWnd::kLineStep);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(m_wnd.ScrollPosition(), 240 - viewportWidth);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // A step back from the minimum must leave the position at 0.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m_wnd.ScrollPosition(), 0);
}

} // namespace ccolumn_tree_wnd_test
