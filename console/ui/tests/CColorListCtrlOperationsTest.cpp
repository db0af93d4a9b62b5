/*
 * Drives the list control through its row, selection, check, image, sort and column width
 * operations. Most tests share a fixture whose list uses its own model, filled from plain texts,
 * and the last one hands a model in and takes it away again. Rows are addressed by the position at
 * which they are shown, so a sort changes which row an index means. Selection, checks and images
 * are set first and then read back through the list or its model.
 */
#include "console/ui/CColorListCtrl.h"

#include "console/ui/core/ItemRoles.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccolor_list_ctrl_operations_test {

// Builds the expected and input lists from literals; an empty literal gives an empty string, which
// is how cells without text read back.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QLatin1String(text));
    return list;
}

// A list on its own model: two columns, names in column 0.
class CColorListCtrlOperationsTest : public ::testing::Test {
protected:
    // The tester watches the model from before the first column is added, so filling it is checked
    // as well. In warning mode a broken model rule is logged and does not fail the test by itself.
    CColorListCtrlOperationsTest()
        : m_tester(m_list.model(), QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        EXPECT_EQ(m_list.SetColumns(
                      { { QStringLiteral("Name"), Qt::AlignLeft }, { QStringLiteral("Size"), Qt::AlignRight } }),
            2);
        // Only column 0 gets texts. Column 1 stays empty, which the later tests use as the empty
        // column.
        EXPECT_TRUE(m_list.SetItemsFromArray(Texts({ "delta", "alpha", "charlie", "bravo" }), 0));
        m_list.resize(400, 200);
    }

    // Declared before the tester, because members are built in this order and the tester needs the
    // list's model.
    CColorListCtrl m_list;
    QAbstractItemModelTester m_tester;
};

TEST_F(CColorListCtrlOperationsTest, ColumnsAndRowsOfItsOwnModel)
{
    EXPECT_EQ(m_list.GetColumnCount(), 2);
    EXPECT_EQ(m_list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_TRUE(m_list.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "delta", "alpha", "charlie", "bravo" }));
    EXPECT_EQ(m_list.GetItemsToArray(1), Texts({ "", "", "", "" }));
    // A list's rows are not edited in place.
    EXPECT_FALSE(m_list.model()->flags(m_list.model()->index(0, 0)) & Qt::ItemIsEditable);

    // New columns replace the old ones; rows from another column.
    EXPECT_EQ(m_list.SetColumns({ { QStringLiteral("A") }, { QStringLiteral("B") }, { QStringLiteral("C") } }), 3);
    EXPECT_EQ(m_list.GetColumnCount(), 3);
    // The texts go into column 2 of two new rows. The four old rows are gone, so column 0 reads as
    // two empty cells.
    EXPECT_TRUE(m_list.SetItemsFromArray(Texts({ "x", "y" }), 2));
    EXPECT_EQ(m_list.GetItemsToArray(2), Texts({ "x", "y" }));
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "", "" }));
    // A column that does not exist changes nothing.
    EXPECT_FALSE(m_list.SetItemsFromArray(Texts({ "z" }), 3));
    EXPECT_EQ(m_list.GetItemsToArray(2), Texts({ "x", "y" }));
    // An empty array is valid input: it succeeds and leaves no rows, unlike a bad column, which
    // fails and keeps them.
    EXPECT_TRUE(m_list.SetItemsFromArray({}, 0));
    EXPECT_EQ(m_list.model()->rowCount(), 0);
}

TEST_F(CColorListCtrlOperationsTest, SelectionOperations)
{
    EXPECT_EQ(m_list.GetSelectedText(0), QString());
    EXPECT_FALSE(m_list.IsItemSelected(0));
    EXPECT_EQ(m_list.FindItemByText(QStringLiteral("charlie"), 0), 2);
    EXPECT_EQ(m_list.FindItemByText(QStringLiteral("Charlie"), 0), -1); // case matters
    EXPECT_EQ(m_list.FindItemByText(QStringLiteral("charlie"), 1), -1);

    // Rows are selected in the order 3, 1, but the selected texts come back from top to bottom:
    // alpha in row 1, then bravo in row 3. The failed search for "echo" does not disturb either.
    m_list.SelectItem(3, true);
    EXPECT_TRUE(m_list.SelectItemByText(QStringLiteral("alpha"), 0));
    EXPECT_FALSE(m_list.SelectItemByText(QStringLiteral("echo"), 0));
    // Other selections stay.
    EXPECT_EQ(m_list.GetSelectedTexts(0), Texts({ "alpha", "bravo" }));
    EXPECT_EQ(m_list.GetSelectedText(0), QStringLiteral("alpha"));
    EXPECT_TRUE(m_list.IsItemSelected(1));
    EXPECT_FALSE(m_list.IsItemSelected(4));
    EXPECT_FALSE(m_list.IsItemSelected(-1));

    m_list.SelectAll();
    EXPECT_EQ(m_list.GetSelectedTexts(0).size(), 4);
    m_list.DeselectAll();
    EXPECT_EQ(m_list.GetFirstSelected(), -1);

    m_list.SelectItem(0, true);
    // Unlike selecting by a single text, selecting by an array replaces the selection: delta in
    // row 0 is dropped, and "zulu", which has no row, is ignored.
    m_list.SelectItemsInArray(Texts({ "charlie", "bravo", "zulu" }), 0);
    EXPECT_EQ(m_list.GetSelectedTexts(0), Texts({ "charlie", "bravo" }));
    // An index at or beyond the count does nothing.
    m_list.SelectItem(4, true);
    EXPECT_EQ(m_list.GetSelectedTexts(0), Texts({ "charlie", "bravo" }));
}

// Moving is offered for exactly one selected row, and only towards a side that has a neighbour.
// Row 0 of four can only go down, row 3 only up, and the pair of rows 1 and 2 cannot move at all.
TEST_F(CColorListCtrlOperationsTest, MoveButtonsFollowTheSelection)
{
    const struct {
        QList<int> selected;
        bool up;
        bool down;
    } cases[] = {
        { {}, false, false },
        { { 0 }, false, true },
        { { 1 }, true, true },
        { { 3 }, true, false },
        { { 1, 2 }, false, false },
    };
    for (const auto& row : cases) {
        // Selecting a row adds to the selection, so without this the rows of the previous case
        // would still count.
        m_list.DeselectAll();
        for (const int selected : row.selected)
            m_list.SelectItem(selected, true);
        EXPECT_EQ(m_list.CanMoveUp(), row.up) << row.selected.size();
        EXPECT_EQ(m_list.CanMoveDown(), row.down) << row.selected.size();
    }
    // A single row can move neither way.
    m_list.SetItemsFromArray(Texts({ "only" }), 0);
    m_list.SelectItem(0, true);
    EXPECT_FALSE(m_list.CanMoveUp());
    EXPECT_FALSE(m_list.CanMoveDown());
}

TEST_F(CColorListCtrlOperationsTest, DeleteSelectedItemsOfASortedList)
{
    // The sort shows alpha, bravo, charlie, delta, while the model still holds delta, alpha,
    // charlie, bravo. The selected rows 0, 2 and 3 must therefore be translated to model rows
    // before removal, or the wrong ones would go.
    m_list.SortByFirstColumn();
    m_list.SelectItemsInArray(Texts({ "alpha", "charlie", "delta" }), 0);
    m_list.DeleteSelectedItems();
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "bravo" }));
    EXPECT_EQ(m_list.GetFirstSelected(), -1);
    // With nothing selected, deleting is a no-op and does not fall back to some current row.
    m_list.DeleteSelectedItems();
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "bravo" }));
}

TEST_F(CColorListCtrlOperationsTest, CheckCountsAndSwapOnItsOwnModel)
{
    EXPECT_FALSE(m_list.HasCheckedItems());
    m_list.EnableCheckBoxes();
    EXPECT_TRUE(m_list.model()->flags(m_list.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m_list.GetCheckedCount(), 0);
    // Row 1 is checked here and row 0 gets the image and the selection below, so every property
    // differs between the two rows and a swap that forgot one of them would show.
    m_list.SetCheck(1, true);
    m_list.SetCheck(2, true);
    EXPECT_TRUE(m_list.HasCheckedItems());
    EXPECT_EQ(m_list.GetCheckedCount(), 2);

    // Texts, checks, images and selection change places; the raw values go
    // with the texts.
    m_list.SetItemImage(0, 3);
    m_list.SelectItem(0, true);
    ASSERT_TRUE(m_list.SwapItems(0, 1));
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "alpha", "delta", "charlie", "bravo" }));
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_FALSE(m_list.GetCheck(1));
    // Row 1 had no image, which reads as -1, and that absence moves to row 0 like any other value.
    EXPECT_EQ(m_list.GetItemImage(0), -1);
    EXPECT_EQ(m_list.GetItemImage(1), 3);
    EXPECT_TRUE(m_list.IsItemSelected(1));
    EXPECT_FALSE(m_list.IsItemSelected(0));
    // Sorting goes by the raw values, so a swap that moved only the shown texts would leave each
    // row sorting under its old name.
    EXPECT_EQ(m_list.model()->index(0, 0).data(RawValueRole).toString(), QStringLiteral("alpha"));
    EXPECT_EQ(m_list.model()->index(1, 0).data(RawValueRole).toString(), QStringLiteral("delta"));

    m_list.CheckAll();
    EXPECT_EQ(m_list.GetCheckedCount(), 4);
}

TEST_F(CColorListCtrlOperationsTest, ImagesOfTheImageList)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    m_list.SetImageList({ QIcon(red), QIcon(red) });
    EXPECT_FALSE(m_list.model()->index(0, 0).data(Qt::DecorationRole).isValid());
    // The item keeps an index into the image list, and the icon is looked up when the view asks
    // for the decoration. The list has two icons, so 1 is the last index that shows one.
    m_list.SetItemImage(0, 1);
    EXPECT_EQ(m_list.GetItemImage(0), 1);
    EXPECT_TRUE(m_list.model()->index(0, 0).data(Qt::DecorationRole).isValid());
    // An index beyond the image list shows no image.
    m_list.SetItemImage(0, 2);
    EXPECT_FALSE(m_list.model()->index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST_F(CColorListCtrlOperationsTest, SortByImageOrderPutsUnlistedImagesLastAndEmptiesColumnZero)
{
    // delta 5, alpha 7, charlie 2, bravo (none).
    m_list.SetItemImage(0, 5);
    m_list.SetItemImage(1, 7);
    m_list.SetItemImage(2, 2);
    // Column 1 gets a letter for each row because the image sort empties the texts of column 0,
    // after which the names no longer tell the rows apart.
    m_list.model()->setData(m_list.model()->index(0, 1), QStringLiteral("d"));
    m_list.model()->setData(m_list.model()->index(1, 1), QStringLiteral("a"));
    m_list.model()->setData(m_list.model()->index(2, 1), QStringLiteral("c"));
    m_list.model()->setData(m_list.model()->index(3, 1), QStringLiteral("b"));

    // An image ranks by its place in the given list, not by its number: 7 comes first (alpha, a),
    // 2 second (charlie, c), 5 third (delta, d). The row without an image, bravo (b), follows
    // them.
    m_list.SortByImageOrder(0, { 7, 2, 5 }, false);
    EXPECT_EQ(m_list.GetItemsToArray(1), Texts({ "a", "c", "d", "b" }));
    EXPECT_EQ(m_list.GetItemsToArray(0), Texts({ "", "", "", "" }));
    EXPECT_EQ(m_list.GetItemImage(3), -1);
    // Again: descending.
    m_list.SortByImageOrder(0, { 7, 2, 5 }, false);
    EXPECT_EQ(m_list.GetItemsToArray(1), Texts({ "b", "d", "c", "a" }));
    // With no toggle: ascending whatever came before.
    m_list.SortByImageOrder(0, { 7, 2, 5 }, true);
    EXPECT_EQ(m_list.GetItemsToArray(1), Texts({ "a", "c", "d", "b" }));
    // A plain sort afterwards goes by the texts again.
    m_list.SortByColumn(1, true);
    EXPECT_EQ(m_list.GetItemsToArray(1), Texts({ "a", "b", "c", "d" }));
}

TEST_F(CColorListCtrlOperationsTest, SortingOneRowOrNoneChangesNothing)
{
    // With fewer than two rows there is nothing to compare, and the texts and the row count must
    // survive the call.
    for (const QStringList& rows : { QStringList(), Texts({ "only" }) }) {
        m_list.SetItemsFromArray(rows, 0);
        m_list.SortByColumn(0, false);
        EXPECT_EQ(m_list.GetItemsToArray(0), rows);
        EXPECT_EQ(m_list.model()->rowCount(), rows.size());
    }
}

TEST_F(CColorListCtrlOperationsTest, AutoSizeAddsTheMarginAndStopsAtTheLastColumn)
{
    m_list.SetItemsFromArray(Texts({ "w", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", "ww" }), 0);
    // The expected widths are measured with the fonts of the list and its header, so the test does
    // not depend on the font installed.
    const int widest = m_list.fontMetrics().horizontalAdvance(QString(40, QLatin1Char('w')));
    const int heading = m_list.header()->fontMetrics().horizontalAdvance(QStringLiteral("Size"));

    EXPECT_TRUE(m_list.AutoSizeColumn(0));
    EXPECT_EQ(m_list.columnWidth(0), widest + CColorListCtrl::kColumnPadding);
    EXPECT_FALSE(m_list.AutoSizeColumn(2));
    EXPECT_FALSE(m_list.AutoSizeColumn(-1));

    // Here -1 stands for no maximum and no row limit. The maximum applies to the text width before
    // the padding is added, so a maximum of 50 gives 50 plus the padding.
    const struct {
        bool onlyGrow;
        int maximum;
        int rowLimit;
        int before;
        int expected;
    } cases[] = {
        { false, -1, -1, 900, widest + CColorListCtrl::kColumnPadding },
        { true, -1, -1, 900, 900 }, // only grow: a wider column stays
        { true, -1, -1, 10, widest + CColorListCtrl::kColumnPadding },
        { false, 50, -1, 900, 50 + CColorListCtrl::kColumnPadding },
        // The first row only: the heading is wider than "w".
        { false, -1, 1, 900,
            std::max(m_list.fontMetrics().horizontalAdvance(QStringLiteral("w")),
                m_list.header()->fontMetrics().horizontalAdvance(QStringLiteral("Name")))
                + CColorListCtrl::kColumnPadding },
    };
    for (const auto& row : cases) {
        // Each case starts from a known width, since the only-grow cases depend on what the column
        // had before.
        m_list.setColumnWidth(0, row.before);
        m_list.AutoSizeColumn(0, row.onlyGrow, row.maximum, row.rowLimit);
        EXPECT_EQ(m_list.columnWidth(0), row.expected) << row.onlyGrow << " " << row.maximum << " " << row.rowLimit;
    }

    // Every column, the empty one as wide as its heading.
    m_list.setColumnWidth(1, 900);
    // Growing only, the column keeps 900. The next call may shrink it and, with no cell text in
    // column 1, the heading decides the width.
    m_list.AutoSizeColumns(true);
    EXPECT_EQ(m_list.columnWidth(1), 900);
    m_list.AutoSizeColumns();
    EXPECT_EQ(m_list.columnWidth(1), heading + CColorListCtrl::kColumnPadding);

    // The limit is a percentage of the viewport width, read after the list is shown. As with the
    // maximum above, the padding comes on top of the limit.
    m_list.show();
    m_list.AutoSizeColumnsLimited(10);
    EXPECT_EQ(m_list.columnWidth(0), 10 * m_list.viewport()->width() / 100 + CColorListCtrl::kColumnPadding);

    m_list.setColumnWidth(1, 40);
    // The last argument allows growth only: asking for 20 leaves the column at 40, while asking
    // for 30 gives 30 plus the padding. With false the column shrinks as well, to 10 plus the
    // padding.
    m_list.SetColumnWidthPadded(1, 20, true);
    EXPECT_EQ(m_list.columnWidth(1), 40); // already wider
    m_list.SetColumnWidthPadded(1, 30, true);
    EXPECT_EQ(m_list.columnWidth(1), 30 + CColorListCtrl::kColumnPadding);
    m_list.SetColumnWidthPadded(1, 10, false);
    EXPECT_EQ(m_list.columnWidth(1), 10 + CColorListCtrl::kColumnPadding);

    m_list.AutoSizeColumnsUseHeader();
    // Heading margins depend on the style, so only lower bounds are checked here.
    EXPECT_GE(m_list.columnWidth(0), widest);
    EXPECT_GE(m_list.columnWidth(1), heading);
}

TEST_F(CColorListCtrlOperationsTest, CheckBoxesAndImagesWidenColumnZero)
{
    m_list.SetItemsFromArray(Texts({ "abc" }), 0);
    m_list.AutoSizeColumn(0);
    // The same text is measured before and after check boxes are enabled, so any difference in
    // width comes from the room the box takes.
    const int plain = m_list.columnWidth(0);
    m_list.EnableCheckBoxes();
    m_list.AutoSizeColumn(0);
    EXPECT_GT(m_list.columnWidth(0), plain);
}

TEST_F(CColorListCtrlOperationsTest, ColoursAndMouseMoves)
{
    EXPECT_FALSE(m_list.HasColors());
    m_list.EnableColors();
    EXPECT_TRUE(m_list.HasColors());
    EXPECT_EQ(m_list.palette().color(QPalette::Base), QColor(255, 255, 225));
    EXPECT_EQ(m_list.palette().color(QPalette::Text), QColor(Qt::black));
    // A background colour set by hand wins over the one that enabling colours brought in.
    m_list.SetBkColor(QColor(1, 2, 3));
    EXPECT_EQ(m_list.palette().color(QPalette::Base), QColor(1, 2, 3));

    m_list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    QSignalSpy moved(&m_list, &CColorListCtrl::mouseMoved);
    // No button is held during these moves. Qt reports such moves only to a widget with mouse
    // tracking on, so the signal depends on the viewport having it. One signal for the two moves
    // is enough.
    QTest::mouseMove(m_list.viewport(), QPoint(20, 20));
    QTest::mouseMove(m_list.viewport(), QPoint(30, 25));
    EXPECT_GE(moved.count(), 1);
}

TEST(CColorListCtrlModels, AModelHandedInAndBackToItsOwn)
{
    // The model lives on the stack and is declared before the list, so it outlives the list, and
    // the list must not delete it.
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("one")));
    model.setItem(1, 0, new QStandardItem(QStringLiteral("two")));
    CColorListCtrl list;
    list.SetSourceModel(&model);
    EXPECT_EQ(list.SourceModel(), &model);
    EXPECT_EQ(list.GetItemsToArray(0), Texts({ "one", "two" }));
    // Rows from texts go into the model handed in.
    EXPECT_TRUE(list.SetItemsFromArray(Texts({ "three" }), 0));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.item(0)->text(), QStringLiteral("three"));
    // Null means back to the list's own model, which has no columns here because none were ever
    // set.
    list.SetSourceModel(nullptr);
    EXPECT_NE(list.SourceModel(), &model);
    EXPECT_EQ(list.GetColumnCount(), 0);
}

} // namespace ccolor_list_ctrl_operations_test
} // namespace tw::ui
