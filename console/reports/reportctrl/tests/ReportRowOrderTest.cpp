/*
 * Checks how rows are mapped to items when they are sorted, moved, inserted, deleted or set
 * outright. Each test builds a CReportItemModel with a ReportRowOrder on top of it, changes one of
 * the two and compares the row order, the shown cells or the focus row. The row order is attached
 * before the model is filled, so it has to follow the model's changes by itself. Sorting takes a
 * comparison of two items in a column, and the tests supply their own.
 */
#include "console/reports/reportctrl/ReportRowOrder.h"
#include "console/reports/reportctrl/CReportItemModel.h"
#include "testing/LimitedChild.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tw::reports {
namespace report_row_order_test {

// One column; a null text is a cell without text, with the image given.
struct Cell {
    const char16_t* text;
    int image;
};

// Adds column 0 and then the cells as items 0, 1, 2 and so on, so a test can name an item by its
// place in the list. It inserts the column itself, so it is meant for a model that has none yet.
void Fill(CReportItemModel& model, std::initializer_list<Cell> cells)
{
    model.InsertColumn(0, CReportColumn {});
    int item = 0;
    for (const Cell& cell : cells) {
        CReportItem record;
        record.item = item++;
        record.subItem = 0;
        // Without RVIM_TEXT in the mask the item is inserted as a cell that has no text, which is
        // different from an empty one.
        record.mask = RVIM_IMAGE | RVIM_LPARAM | (cell.text != nullptr ? RVIM_TEXT : 0u);
        record.image = cell.image;
        // The item number has already been raised here, so item 0 carries 1 and item 4 carries 5.
        record.data = item;
        if (cell.text != nullptr)
            record.text = QString::fromUtf16(cell.text);
        model.InsertItem(&record);
    }
}

// The control's comparison: texts by code, cells without text first,
// two of them by image.
ReportRowOrder::Compare TextOrder(const CReportItemModel& model)
{
    // The model is captured by reference and must outlive the returned comparison.
    return [&model](int column, int a, int b) {
        const CReportCell left = model.GetItemEntry(a, column, RVIM_TEXT).Cell(column);
        const CReportCell right = model.GetItemEntry(b, column, RVIM_TEXT).Cell(column);
        if (left.hasText || right.hasText)
            return left.text.compare(right.text);
        // Reached only when neither cell has text: images 5 and 2 give 3, which puts the cell with
        // image 2 first.
        return left.image - right.image;
    };
}

// Gives each row as text, a slash and the image index, so that cells without text can still be
// told apart, as in "/2" and "/5".
QStringList Shown(const ReportRowOrder& rows)
{
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.index(row, 0).data().toString() + u'/'
            + QString::number(rows.index(row, 0).data(ui::ImageIndexRole).toInt()));
    return texts;
}

// Item values that make each partitioning of an ascending sort take the
// largest value of its range as the pivot, so that every call leaves one
// row sorted and the rest to a single deeper call on the rows before it.
std::vector<int> LargestPivotEveryTime(int count)
{
    // Holds which item stands at each place while the sort's exchanges are played through in
    // advance.
    std::vector<int> items(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at)
        items[std::size_t(at)] = at;
    std::vector<int> values(static_cast<std::size_t>(count));
    // Each turn gives the item in the middle of 0 .. hi the largest value left, then moves it to
    // the end as the sort would. For a count of 4, items 1, 3 and 0 get 3, 2 and 1 in turn, and
    // item 2 keeps 0, so the values are 1, 3, 0, 2.
    for (int hi = count - 1; hi > 0; --hi) {
        const int mid = hi / 2;
        values[std::size_t(items[std::size_t(mid)])] = hi;
        std::swap(items[std::size_t(mid)], items[std::size_t(hi)]);
    }
    return values;
}

} // namespace report_row_order_test

using namespace report_row_order_test;

// By code, capital B (66) comes before a (97), so B/1 is shown ahead of a/0. The descending sort
// gives the exact reverse, with the cells without text last and image 5 before image 2.
TEST(ReportRowOrderTest, SortsByCodeWithCellsWithoutTextFirstByImage)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"a", 0 }, { nullptr, 5 }, { u"B", 1 }, { nullptr, 2 }, { u"b", 0 } });
    ASSERT_TRUE(rows.QuickSort(0, 0, 4, true, TextOrder(model)));
    EXPECT_EQ(Shown(rows), (QStringList { u"/2"_qs, u"/5"_qs, u"B/1"_qs, u"a/0"_qs, u"b/0"_qs }));
    ASSERT_TRUE(rows.QuickSort(0, 0, 4, false, TextOrder(model)));
    EXPECT_EQ(Shown(rows), (QStringList { u"b/0"_qs, u"a/0"_qs, u"B/1"_qs, u"/5"_qs, u"/2"_qs }));
    // Rows map back to their items.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(rows.RowFromItem(rows.ItemFromRow(row)), row);
}

TEST(ReportRowOrderTest, EqualItemsEndInThePartitioningsOrder)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"x", 0 }, { u"x", 1 }, { u"x", 2 }, { u"x", 3 } });
    ASSERT_TRUE(rows.QuickSort(0, 0, 3, true, TextOrder(model)));
    // Every equal pair meets the pivot and is exchanged: 0 1 2 3 -> 3 2 1 0,
    // then each half again.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 3, 0, 1 }));
}

// A sort that nests one call per row would go 5000 calls deep on these values. The items carry no
// text because the comparison reads only the values vector.
TEST(ReportRowOrderTest, RowsThatDefeatEveryPivotSortWithinASmallStack)
{
    constexpr int kCount = 5000;
    const std::vector<int> values = LargestPivotEveryTime(kCount);
    CReportItemModel model;
    ReportRowOrder rows(model);
    model.InsertColumn(0, CReportColumn {});
    for (int item = 0; item < kCount; ++item) {
        CReportItem record;
        record.item = item;
        model.InsertItem(&record);
    }
    // The values lie between 0 and 4999, so their difference cannot overflow.
    const ReportRowOrder::Compare byValue
        = [&values](int, int a, int b) { return values[std::size_t(a)] - values[std::size_t(b)]; };
    const auto sorts = [&] {
        if (!rows.QuickSort(0, 0, kCount - 1, true, byValue))
            return false;
        // The values are a permutation of 0 .. 4999, so in a right order each row holds the value
        // equal to its own number.
        for (int row = 0; row < kCount; ++row)
            if (values[std::size_t(rows.ItemFromRow(row))] != row)
                return false;
        return true;
    };
    // Compared with an optional holding true, so neither a false result nor an empty one passes.
    EXPECT_EQ(testsupport::RunsWithStackLimit(128 * 1024, sorts), std::optional<bool>(true));
}

TEST(ReportRowOrderTest, RowOrderAndMovesKeepTheFocusOnItsItem)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"a", 0 }, { u"b", 0 }, { u"c", 0 } });
    rows.SetFocusRow(0);
    // An order that leaves out one of the three rows is refused.
    EXPECT_FALSE(rows.SetRowOrder({ 2, 1 }));
    ASSERT_TRUE(rows.SetRowOrder({ 2, 1, 0 }));
    // Item 0 had the focus in row 0 and the new order puts it in row 2, so the focus row goes with
    // it.
    EXPECT_EQ(rows.FocusRow(), 2);
    // Exchanges rows 2 and 1: 2 1 0 becomes 2 0 1, and the focus follows item 0 to row 1.
    ASSERT_TRUE(rows.MoveRowUp(2));
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 0, 1 }));
    EXPECT_EQ(rows.FocusRow(), 1);
    // The first row cannot go up and the last cannot go down.
    EXPECT_FALSE(rows.MoveRowUp(0));
    EXPECT_FALSE(rows.MoveRowDown(2));
    ASSERT_TRUE(rows.MoveRowDown(0));
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 0, 2, 1 }));
}

TEST(ReportRowOrderTest, AnItemInsertedIntoSortedRowsShowsAtItsIndex)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"c", 0 }, { u"a", 0 }, { u"b", 0 } });
    rows.QuickSort(0, 0, 2, true, TextOrder(model));
    ASSERT_EQ(rows.GetRowOrder(), (QList<int> { 1, 2, 0 }));
    CReportItem record;
    record.item = 1;
    model.InsertItem(&record);
    // The new item 1 raises the old items 1 and 2 to 2 and 3, so 1 2 0 becomes 2 3 0; the new one
    // then goes in at row 1, the same number as its index.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 1, 3, 0 }));
    model.DeleteItem(3);
    // Item 3 had the highest number, so its row goes and no other item is renumbered.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 1, 0 }));
}

TEST(ReportRowOrderTest, ItemsAddedAfterSortedRowsShowLastAndMapBack)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"c", 0 }, { u"a", 0 }, { u"b", 0 } });
    rows.QuickSort(0, 0, 2, true, TextOrder(model));
    // Asks for a row before the inserts, so the mapping back is checked both before and after the
    // rows grow.
    ASSERT_EQ(rows.RowFromItem(0), 2);
    for (const int item : { 3, 4 }) {
        CReportItem record;
        record.item = item;
        model.InsertItem(&record);
    }
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 1, 2, 0, 3, 4 }));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(rows.RowFromItem(rows.ItemFromRow(row)), row);
}

TEST(ReportRowOrderTest, TheFocusFollowsDeletionsWithoutReachingTheTemplateRow)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    Fill(model, { { u"a", 0 }, { u"b", 0 }, { u"c", 0 } });
    rows.SetFocusRow(2);
    model.DeleteItem(0);
    EXPECT_EQ(rows.FocusRow(), 1);
    rows.SetFocusRow(0);
    model.DeleteItem(0);
    // Deleting the focused item leaves the focus in the same row, now held by the next item.
    EXPECT_EQ(rows.FocusRow(), 0);
    model.DeleteItem(0);
    // With no rows left the focus becomes kNoItem, not the row before 0.
    EXPECT_EQ(rows.FocusRow(), kNoItem);
}

TEST(ReportRowOrderTest, InSortedRowsTheFocusFollowsTheRowOfTheDeletedItem)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    // Watches the model signals of the row order through the sort and the deletions, and aborts
    // the test on a breach of Qt's model rules.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Fill(model, { { u"a", 0 }, { u"b", 0 }, { u"c", 0 }, { u"d", 0 } });
    rows.QuickSort(0, 0, 3, false, TextOrder(model));
    ASSERT_EQ(Shown(rows), (QStringList { u"d/0"_qs, u"c/0"_qs, u"b/0"_qs, u"a/0"_qs }));
    rows.SetFocusRow(1);
    // "a" shows below the focus: the focus stays on "c".
    model.DeleteItem(0);
    // Items 3 2 1 0 are shown in rows 0 to 3, so deleting item 0 takes away row 3.
    EXPECT_EQ(rows.FocusRow(), 1);
    EXPECT_EQ(rows.index(rows.FocusRow(), 0).data().toString(), QStringLiteral("c"));
    // "d" shows above it: the focus moves up with "c".
    model.DeleteItem(2);
    EXPECT_EQ(rows.FocusRow(), 0);
    EXPECT_EQ(rows.index(rows.FocusRow(), 0).data().toString(), QStringLiteral("c"));
}

// Virtual rows have no order of their own: row and item numbers are equal, and sorts and moves
// return false.
TEST(ReportRowOrderTest, VirtualRowsAreItemsAndDoNotMove)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    model.InsertColumn(0, CReportColumn {});
    model.SetVirtual(true);
    model.SetItemCount(10);
    EXPECT_EQ(rows.rowCount(), 10);
    EXPECT_EQ(rows.ItemFromRow(7), 7);
    EXPECT_EQ(rows.RowFromItem(7), 7);
    EXPECT_FALSE(rows.QuickSort(0, 0, 9, true, [](int, int, int) { return 0; }));
    EXPECT_FALSE(rows.MoveRowUp(3));
    EXPECT_FALSE(rows.SortAllColumns({ 0 }, true, [](int, int, int) { return 0; }));
}

TEST(ReportRowOrderTest, SortAllColumnsComparesInTheGivenOrder)
{
    CReportItemModel model;
    ReportRowOrder rows(model);
    model.InsertColumn(0, CReportColumn {});
    model.InsertColumn(1, CReportColumn {});
    const char16_t* cells[][2] = { { u"b", u"1" }, { u"a", u"2" }, { u"a", u"1" } };
    for (int item = 0; item < 3; ++item) {
        for (int column = 0; column < 2; ++column) {
            CReportItem record;
            record.item = item;
            record.subItem = column;
            record.mask = RVIM_TEXT;
            record.text = QString::fromUtf16(cells[item][column]);
            // Column 0 creates the item; column 1 can only be set on an item that is already
            // there.
            if (column == 0)
                model.InsertItem(&record);
            else
                model.SetItem(record);
        }
    }
    const auto compare = [&model](int column, int a, int b) {
        return model.GetItemText(a, column).compare(model.GetItemText(b, column));
    };
    ASSERT_TRUE(rows.SortAllColumns({ 0, 1 }, true, compare));
    // The two items with "a" come first and the second column puts "1" before "2": items 2, 1, 0.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 1, 0 }));
    ASSERT_TRUE(rows.SortAllColumns({ 1, 0 }, true, compare));
    // With the second column leading, items 2 and 0 share "1" and are parted by "a" before "b";
    // item 1 with "2" is last.
    EXPECT_EQ(rows.GetRowOrder(), (QList<int> { 2, 0, 1 }));
}

} // namespace tw::reports
