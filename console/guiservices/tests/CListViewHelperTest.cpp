/*
 * Checks the helper that fills, sorts, sizes and ticks the rows of a QTableWidget, the copying and
 * deleting of selected rows between such lists, and the list of images cut from bitmaps. The list
 * tests append rows as texts, call one operation and read whole columns back, so the order of a
 * column is the usual evidence of a sort. Item data, icons, selection and check states are set on
 * the widget or through the helper beforehand, to show that they travel with their row.
 */
#include "console/guiservices/CListViewHelper.h"
#include "console/core/VariantDate.h"
#include "console/guiservices/CImageListHelper.h"
#include "console/ui/NumberedResources.h"

#include <QFontMetrics>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace clist_view_helper_test {

using namespace tw::ui;
using namespace Qt::StringLiterals;

// An empty list with the two columns "Name" and "Size" for each test.
class CListViewHelperTest : public ::testing::Test {
protected:
    // Works on `columns`, which is a member and therefore already initialised when this body runs.
    CListViewHelperTest() { helper.SetColumns(columns); }

    void fill(const QList<QStringList>& rows)
    {
        for (const QStringList& row : rows)
            helper.AppendRow(row);
    }

    QStringList column(int index) const
    {
        QStringList texts;
        helper.GetColumnTexts(index, texts);
        return texts;
    }

    const ListColumn columns[2]
        = { { QStringLiteral("Name"), Qt::AlignLeft }, { QStringLiteral("Size"), Qt::AlignRight } };
    // Declared before the helper, which is given its address and must not outlive it.
    QTableWidget list;
    CListViewHelper helper { &list };
};

TEST_F(CListViewHelperTest, ListsOfNoneOrOneItemAreLeftAlone)
{
    helper.OnColumnClick(0);
    EXPECT_EQ(list.rowCount(), 0);
    fill({ { u"only"_s, u"1"_s } });
    // The item's data would show a row that was rebuilt without it, which its text alone would
    // not.
    list.item(0, 0)->setData(Qt::UserRole, 7u);
    helper.OnColumnClick(0);
    EXPECT_EQ(column(0), QStringList { u"only"_s });
    EXPECT_EQ(list.item(0, 0)->data(Qt::UserRole).toUInt(), 7u);
}

TEST_F(CListViewHelperTest, ClicksFlipTheOrderAndTheFirstColumnSortAscends)
{
    fill({ { u"b"_s, u""_s }, { u"a"_s, u""_s }, { u"c"_s, u""_s } });
    const QStringList ascending { u"a"_s, u"b"_s, u"c"_s };
    const QStringList descending { u"c"_s, u"b"_s, u"a"_s };
    helper.OnColumnClick(0);
    EXPECT_EQ(column(0), ascending);
    helper.OnColumnClick(0);
    EXPECT_EQ(column(0), descending);
    helper.OnColumnClick(0);
    EXPECT_EQ(column(0), ascending);
    // Unlike a click, this does not flip the order: the list is ascending already and stays so,
    // also on the second call.
    helper.SortByFirstColumn();
    EXPECT_EQ(column(0), ascending);
    helper.SortByFirstColumn();
    EXPECT_EQ(column(0), ascending);
}

TEST_F(CListViewHelperTest, TextsSortByCodeUnitsWithoutNumbers)
{
    fill({ { u"x"_s, u"10"_s }, { u"y"_s, u"9"_s }, { u"z"_s, u"100"_s }, { u"w"_s, u"Zeta"_s },
        { u"v"_s, u"alpha"_s } });
    helper.Sort(1, true);
    // The comparison goes character by character: "100" comes before "9" because '1' is less than
    // '9', and "Zeta" before "alpha" because capitals have the lower codes.
    EXPECT_EQ(column(1), (QStringList { u"10"_s, u"100"_s, u"9"_s, u"Zeta"_s, u"alpha"_s }));
}

TEST_F(CListViewHelperTest, DatesSortLatestFirstUnlessAlreadySo)
{
    fill({ { u"2023-01-05 10:00:00"_s, u"a"_s }, { u"2024-03-05 09:00:00"_s, u"b"_s },
        { u"2023-12-31 23:59:59"_s, u"c"_s } });
    helper.OnColumnClick(0);
    // For dates the first click puts the latest on top, the reverse of what it does with other
    // texts. The next click turns the order round.
    EXPECT_EQ(column(1), (QStringList { u"b"_s, u"c"_s, u"a"_s }));
    helper.OnColumnClick(0);
    EXPECT_EQ(column(1), (QStringList { u"a"_s, u"c"_s, u"b"_s }));
}

// A date column holding texts that are no dates as well: the dates come
// first, latest first, then the other texts by code unit, and every row
// is there once.
TEST_F(CListViewHelperTest, DatesBesideOtherTextsSortInOneConsistentOrder)
{
    const QStringList texts { u"2024-03-05 09:00:00"_s, u"2023-01-05 10:00:00"_s, u"2023-06 soon"_s, u"nan"_s,
        u"2023-12-31 23:59:59"_s, u""_s, u"10"_s, u"2022-07-01 00:00:00"_s, u"9"_s, u"2023-09x"_s,
        u"2025-02-01 12:00:00"_s };
    // There are 11 texts and 330 rows, and the step of 4 shares no factor with 11, so each text
    // occurs 30 times in a scattered order (places 0, 4, 8, 1, 5 and so on). The second column
    // numbers the rows.
    for (int row = 0; row < 330; ++row)
        helper.AppendRow({ texts.at((row * 4) % texts.size()), QString::number(row) });
    helper.Sort(0, true);

    const QStringList sorted = column(0);
    // The dates, read in row order, stand latest first.
    std::optional<QDateTime> lastDate;
    // Compares each date with the last date above it, however many other texts stand between them.
    for (qsizetype row = 0; row < sorted.size(); ++row) {
        if (const std::optional<QDateTime> date = tw::ParseVariantDate(sorted.at(row))) {
            ASSERT_TRUE(!lastDate || *lastDate >= *date) << row;
            lastDate = date;
        }
    }
    bool datesDone = false;
    for (qsizetype row = 1; row < sorted.size(); ++row) {
        const std::optional<QDateTime> before = tw::ParseVariantDate(sorted.at(row - 1));
        const std::optional<QDateTime> date = tw::ParseVariantDate(sorted.at(row));
        // Set as soon as one of the two neighbours is no date. A date that follows another text
        // then fails at the next check, which also leaves the test before `before` is read without
        // a value.
        if (!before || !date)
            datesDone = true;
        if (date) {
            ASSERT_FALSE(datesDone) << row;
            ASSERT_GE(*before, *date) << row;
        } else if (!before) {
            ASSERT_LE(sorted.at(row - 1).compare(sorted.at(row)), 0) << row;
        }
    }
    // The row numbers put in order must be 0 to 329 again, so no row was lost or doubled. They are
    // compared as numbers, since as texts "10" would come before "9".
    QStringList numbers = column(1);
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (int row = 0; row < 330; ++row)
        ASSERT_EQ(numbers.at(row), QString::number(row));
}

TEST_F(CListViewHelperTest, EqualKeysFallBackToTheOtherColumnsThenTheFormerPlace)
{
    fill({ { u"same"_s, u"2"_s }, { u"same"_s, u"1"_s }, { u"other"_s, u"1"_s } });
    // Two rows share the size "1", so the name decides between them: "other" comes before "same",
    // although it was added later.
    helper.Sort(1, true);
    EXPECT_EQ(column(0), (QStringList { u"other"_s, u"same"_s, u"same"_s }));
    EXPECT_EQ(column(1), (QStringList { u"1"_s, u"1"_s, u"2"_s }));
}

TEST_F(CListViewHelperTest, EveryItemKeepsItsDataSelectionImageAndCheckState)
{
    // The three flags are grid lines, full row selection and check boxes, in this order.
    helper.SetStyle(false, true, true);
    fill({ { u"b"_s, u""_s }, { u"a"_s, u""_s }, { u"c"_s, u""_s } });
    const QIcon icon(QPixmap(16, 16));
    // The data numbers the items by letter (a is 1, b is 2, c is 3), so the order 2, 3, 1 after
    // the sort shows that each value stayed with its text.
    list.item(0, 0)->setData(Qt::UserRole, 2u);
    list.item(0, 0)->setIcon(icon);
    list.item(1, 0)->setData(Qt::UserRole, 1u);
    list.item(2, 0)->setData(Qt::UserRole, 3u);
    list.selectRow(0);
    helper.SetChecked(0, true);
    helper.SetChecked(2, true);

    helper.Sort(0, true);
    // Checked items first (u"b"_s and u"c"_s), then the unchecked u"a"_s.
    EXPECT_EQ(column(0), (QStringList { u"b"_s, u"c"_s, u"a"_s }));
    EXPECT_EQ(list.item(0, 0)->data(Qt::UserRole).toUInt(), 2u);
    EXPECT_EQ(list.item(1, 0)->data(Qt::UserRole).toUInt(), 3u);
    EXPECT_EQ(list.item(2, 0)->data(Qt::UserRole).toUInt(), 1u);
    EXPECT_TRUE(helper.IsSelected(0));
    EXPECT_FALSE(helper.IsSelected(1));
    EXPECT_FALSE(list.item(0, 0)->icon().isNull());
    EXPECT_TRUE(list.item(2, 0)->icon().isNull());
    EXPECT_TRUE(helper.IsChecked(0));
    EXPECT_TRUE(helper.IsChecked(1));
    EXPECT_FALSE(helper.IsChecked(2));
    EXPECT_EQ(helper.CountChecked(), 2);
}

TEST_F(CListViewHelperTest, AutoSizeFitsTheHeaderAndRefusesAMissingColumn)
{
    ASSERT_TRUE(helper.AutoSizeColumn(0));
    const QFontMetrics metrics(list.font());
    EXPECT_EQ(list.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Name")) + CListViewHelper::kColumnMargin);
    const int before = list.columnWidth(1);
    // The columns are 0 and 1, so 2 is the first missing one. The call must leave the others as
    // they are.
    EXPECT_FALSE(helper.AutoSizeColumn(2));
    EXPECT_EQ(list.columnWidth(1), before);

    fill({ { u"a much longer name than the header"_s, u"1"_s } });
    helper.AutoSizeAllColumns();
    EXPECT_EQ(list.columnWidth(0),
        metrics.horizontalAdvance(QStringLiteral("a much longer name than the header"))
            + CListViewHelper::kColumnMargin);
    // The cell "1" is narrower than the header "Size", so here the header sets the width, while in
    // the first column the cell does.
    EXPECT_EQ(list.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Size")) + CListViewHelper::kColumnMargin);
}

TEST_F(CListViewHelperTest, StyleChangesOnlyWithGridLinesOrFullRowSelect)
{
    helper.SetStyle(true, false, false);
    helper.SetStyle(false, true, true);
    EXPECT_FALSE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(helper.HasCheckBoxes());
    // Leaving out the check boxes in a later call does not take them away.
    helper.SetStyle(false, true, false);
    EXPECT_TRUE(helper.HasCheckBoxes());
    // A row added after the style was set gets its check box as well.
    fill({ { u"a"_s, u""_s } });
    EXPECT_TRUE(list.item(0, 0)->flags().testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(CListViewHelperTest, ColumnTextsRowsAndChecks)
{
    helper.SetStyle(true, true, true);
    fill({ { u"b"_s, u"1"_s }, { u"a"_s, u"2"_s }, { u"b"_s, u"3"_s } });
    list.item(1, 0)->setData(Qt::UserRole, 5u);
    QStringList texts;
    // The texts come back sorted and without the second "b", and the result is their number.
    EXPECT_EQ(helper.GetColumnTextsUnique(0, texts), 2);
    EXPECT_EQ(texts, (QStringList { u"a"_s, u"b"_s }));
    // Only row 1 carries the value 5. The two texts of the previous call are replaced, not added
    // to.
    EXPECT_EQ(helper.GetColumnTextsWithData(1, 5u, texts), 1);
    EXPECT_EQ(texts, QStringList { u"2"_s });
    EXPECT_TRUE(helper.ContainsRow({ u"a"_s, u"2"_s }));
    // A row is found only by its exact texts: "A" does not match "a".
    EXPECT_FALSE(helper.ContainsRow({ u"A"_s, u"2"_s }));
    EXPECT_EQ(helper.GetColumnCount(), 2);
    helper.ToggleCheck(1);
    EXPECT_TRUE(helper.IsChecked(1));
    helper.SetAllChecked(true);
    EXPECT_EQ(helper.CountChecked(), 3);
    // The new rows go above the existing ones and keep their own order.
    helper.InsertTexts({ u"first"_s, u"second"_s });
    EXPECT_EQ(column(0), (QStringList { u"first"_s, u"second"_s, u"b"_s, u"a"_s, u"b"_s }));
}

TEST_F(CListViewHelperTest, SelectedRowsAreDeletedOrCopiedOnce)
{
    fill({ { u"c"_s, u"3"_s }, { u"a"_s, u"1"_s }, { u"b"_s, u"2"_s } });
    QTableWidget destination;
    CListViewHelper to(&destination);
    to.SetColumns(columns);
    // The destination already holds one of the three rows, so copying all three must add only two.
    to.AppendRow({ u"a"_s, u"1"_s });
    helper.SelectAll();
    CopySelectedRows(list, destination);
    QStringList texts;
    to.GetColumnTexts(0, texts);
    // The rows stand in ascending order, although the source lists c, a, b.
    EXPECT_EQ(texts, (QStringList { u"a"_s, u"b"_s, u"c"_s }));

    helper.DeselectAll();
    list.selectRow(0);
    // Adds the row to the selection instead of replacing it, which leaves rows 0 and 2 selected
    // with a gap between them.
    list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Each removal moves the rows below it up. Taking out row 0 first and then row 2 by its old
    // number would miss "b", which has become row 1.
    DeleteSelectedRows(list);
    EXPECT_EQ(column(0), QStringList { u"a"_s });
}

TEST(CImageListHelperTest, BitmapsGiveTwoImagesEachOrOne)
{
    CImageListHelper images;
    for (int bitmap = 0; bitmap < 16; ++bitmap)
        images.AddBitmap(bitmap % 2 == 0 ? IDB_TICK : IDB_LOG_ALARM);
    // Each of the 16 bitmaps is cut into two images, which gives 32. Image 3 is thus the second
    // half of the second bitmap.
    images.CreateMasked(QColor(255, 0, 255));
    ASSERT_EQ(images.GetImageList().size(), 32);
    EXPECT_FALSE(images.GetImageList()[3].mask().isNull());
    // Builds the list anew from the same bitmaps, one image each. The images made before are
    // replaced, and a later Create gives 32 again.
    images.CreateSingle();
    EXPECT_EQ(images.GetImageList().size(), 16);
    images.Create();
    EXPECT_EQ(images.GetImageList().size(), 32);
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Height(), 16);
}

} // namespace clist_view_helper_test
