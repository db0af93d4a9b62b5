/*
 * Checks how the list control shows a source model in sorted order without reordering the source
 * itself. The fixture fills a model whose cells carry both a shown text and a raw value, hands it
 * to the list, and reads the rows back in the order shown. The tests sort by call or by clicks on
 * a heading, then follow selection, check states and swaps between shown rows and model rows. A
 * derived fixture replaces the rows with checkable names that tie in many places.
 */
#include "console/ui/CColorListCtrl.h"

#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/ListSort.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccolor_list_ctrl_test {

// Three rows of (name, count) whose counts sort as numbers.
class CColorListCtrlTest : public ::testing::Test {
protected:
    // The raw counts are integers, so they sort as 9, 10, 100. Their shown texts would sort as 10,
    // 100, 9, which is how a sort by text would give itself away.
    CColorListCtrlTest()
    {
        const struct {
            const char* name;
            int count;
        } rows[] = { { "beta", 10 }, { "alpha", 9 }, { "gamma", 100 } };
        m_model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Count") });
        for (const auto& row : rows) {
            auto* name = new QStandardItem(QLatin1String(row.name));
            name->setData(QLatin1String(row.name), RawValueRole);
            auto* count = new QStandardItem(QString::number(row.count));
            count->setData(row.count, RawValueRole);
            m_model.appendRow({ name, count });
        }
        m_list.SetSourceModel(&m_model);
    }

    // Reads one column through the list's model, so the texts come in the order shown. The row
    // count comes from the source model, which works because the list shows every source row.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_model.rowCount(); ++row)
            texts.append(m_list.model()->index(row, column).data().toString());
        return texts;
    }

    // Clicks the middle of a heading, away from its edges, where a press could start a resize. The
    // position is in viewport coordinates, so a scrolled header is hit correctly too.
    void ClickHeading(int column)
    {
        QHeaderView* header = m_list.header();
        // Apart by more than a double-click: each is a click of its own.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2),
            QApplication::doubleClickInterval() + 1);
    }

    QStandardItemModel m_model;
    CColorListCtrl m_list;
};

TEST_F(CColorListCtrlTest, SortsByTheRawValuesOfAColumn)
{
    // The model's order until the first sort.
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("gamma") }));
    m_list.SortByFirstColumn();
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    m_list.SortByColumn(1, true);
    EXPECT_EQ(Column(1), (QStringList { QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100") }));
    m_list.SortByColumn(1, false);
    EXPECT_EQ(Column(1), (QStringList { QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9") }));
    // The top row shows 100, which belongs to gamma, and gamma is still row 2 of the source model.
    // Code that reaches into the source must translate a shown row this way.
    EXPECT_EQ(m_list.SourceRow(0), 2);
    // The model keeps its own order.
    EXPECT_EQ(m_model.item(0)->text(), QStringLiteral("beta"));

    // A click on a heading sorts by that column.
    m_list.resize(400, 200);
    m_list.show();
    QHeaderView* header = m_list.header();
    // The last sort was by column 1, so an indicator on column 0 shows that the click took effect.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(Column(0).size(), 3);
}

TEST_F(CColorListCtrlTest, AValueChangedAfterASortMovesItsRowByTheNewValue)
{
    m_list.SortByColumn(1, true);
    ASSERT_EQ(Column(0), (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma") }));
    // No sort is called after this. The change to the raw value alone moves alpha from the top to
    // the bottom, since 1000 now exceeds 10 and 100. Its shown text still says 9.
    m_model.item(1, 1)->setData(1000, RawValueRole); // alpha
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("alpha") }));
}

// A column whose values mix numbers, texts, empty cells and NaN, as a
// model of outside data gives them: empty cells come first, then the
// numbers by value (NaN after the others), then the texts by code unit,
// and every row is there once.
TEST(CColorListCtrlMixedKeys, AColumnOfNumbersTextsAndEmptyCellsSortsInOneConsistentOrder)
{
    // The texts that look like numbers are the hard part: "9x", "100%" and "nan" must stay among
    // the texts. A comparison that treated them now as numbers and now as texts could contradict
    // itself and leave the sort without a valid order.
    const QVariantList values { 9, 10, 100, -5, 2.5, std::nan(""), QStringLiteral("50 MB"), QStringLiteral("9x"),
        QStringLiteral("10 items"), QStringLiteral("-"), QStringLiteral("nan"), QStringLiteral("abc"), QString(),
        QVariant(), 0, 75, QStringLiteral("100%"), 1e9 };
    QStandardItemModel model;
    for (int row = 0; row < 400; ++row) {
        // Stepping by 7 through 18 values visits all of them, since 7 and 18 share no factor: rows
        // 0, 1 and 2 take the values at 0, 7 and 14. In 400 rows each value turns up at least 22
        // times, so there are many ties.
        const QVariant& value = values.at((row * 7) % values.size());
        // The row number makes each shown text unique, so a lost or doubled row can be detected at
        // the end even among equal values.
        auto* item = new QStandardItem(value.toString() + QLatin1Char('#') + QString::number(row));
        item->setData(value, RawValueRole);
        model.appendRow(item);
    }
    CColorListCtrl list;
    list.SetSourceModel(&model);
    list.SortByColumn(0, true);

    // No row stands after one that its own comparison puts later.
    QVariantList keys;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        keys.append(list.model()->index(row, 0).data(RawValueRole));
    // Every pair is compared, not just neighbours. A comparison that is not transitive can look
    // right between neighbours and still contradict itself further apart.
    for (qsizetype a = 0; a < keys.size(); ++a)
        for (qsizetype b = a + 1; b < keys.size(); ++b)
            ASSERT_LE(CompareListKeys(keys.at(a), keys.at(b)), 0) << a << ' ' << b;
    // The enumerators stand in the expected order of the groups, so groups can be compared
    // directly.
    enum Group { Empty, Number, Text };
    const auto groupOf = [](const QVariant& value) {
        // The stored type decides, not the content: the double NaN is a number, while the string
        // "nan" is a text. A null value and an empty string both count as empty.
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
            return Number;
        return value.toString().isEmpty() ? Empty : Text;
    };
    QStringList shown;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        shown.append(list.model()->index(row, 0).data().toString());
        if (row == 0)
            continue;
        const QVariant before = list.model()->index(row - 1, 0).data(RawValueRole);
        const QVariant value = list.model()->index(row, 0).data(RawValueRole);
        ASSERT_LE(groupOf(before), groupOf(value)) << row;
        if (groupOf(before) != groupOf(value))
            continue;
        if (groupOf(value) == Number) {
            // NaN compares false with everything, so it needs its own rule: once one has appeared,
            // only NaN may follow within the numbers. A number followed by NaN is in order and
            // needs no check.
            if (std::isnan(before.toDouble())) {
                ASSERT_TRUE(std::isnan(value.toDouble())) << row;
            } else if (!std::isnan(value.toDouble())) {
                ASSERT_LE(before.toDouble(), value.toDouble()) << row;
            }
        } else if (groupOf(value) == Text) {
            ASSERT_LE(before.toString().compare(value.toString()), 0) << row;
        }
    }
    QStringList expected;
    for (int row = 0; row < model.rowCount(); ++row)
        expected.append(model.item(row)->text());
    // Both lists are put into the same plain order, so they are equal exactly when the sort kept
    // every row once.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(CColorListCtrlTest, SelectionByRowAndByText)
{
    m_list.SortByFirstColumn();
    EXPECT_EQ(m_list.GetFirstSelected(), -1);
    // Row 2 is selected before row 1, yet the first selected row is 1 and the texts come from top
    // to bottom.
    m_list.SelectItem(2, true);
    m_list.SelectItem(1, true);
    EXPECT_EQ(m_list.GetFirstSelected(), 1);
    EXPECT_EQ(m_list.GetSelectedTexts(0), (QStringList { QStringLiteral("beta"), QStringLiteral("gamma") }));
    // Deselecting beta leaves gamma, and any column of the selected row can be read: its count is
    // 100.
    m_list.SelectItem(1, false);
    EXPECT_EQ(m_list.GetSelectedTexts(1), QStringList { QStringLiteral("100") });

    // Selecting by texts drops gamma, picks alpha and ignores "delta", which has no row. Row 7
    // below does not exist and changes nothing.
    m_list.SelectByColumnText({ QStringLiteral("alpha"), QStringLiteral("delta") }, 0);
    EXPECT_EQ(m_list.GetSelectedTexts(0), QStringList { QStringLiteral("alpha") });
    m_list.SelectItem(7, true);
    EXPECT_EQ(m_list.GetSelectedTexts(0), QStringList { QStringLiteral("alpha") });
}

TEST_F(CColorListCtrlTest, AutoSizeFitsTheWidestText)
{
    // Only the shown text changes here, and it is the shown text that the width must fit.
    m_model.item(1, 0)->setText(QString(60, QLatin1Char('w')));
    m_list.AutoSizeColumns();
    EXPECT_GE(m_list.columnWidth(0), m_list.fontMetrics().horizontalAdvance(QString(60, QLatin1Char('w'))));
}

// Names with check boxes; rows that tie in every column.
class CColorListCtrlChecksTest : public CColorListCtrlTest {
protected:
    // The base fixture has already filled the model and handed it to the list, so its three rows
    // are removed first and the tester sees the list's model while it is refilled.
    CColorListCtrlChecksTest()
        : m_tester(m_list.model(), QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        m_model.removeRows(0, m_model.rowCount());
        const char* names[]
            = { "delta", "alpha", "same", "charlie", "same", "bravo", "same", "same", "same", "same", "same", "same" };
        for (const char* name : names) {
            auto* item = new QStandardItem(QLatin1String(name));
            item->setData(QLatin1String(name), RawValueRole);
            item->setCheckable(true);
            // Shows the row's number at the time it is added, 0 to 11, while the raw value below
            // is the same for all. The text therefore identifies a row without affecting the sort.
            auto* count = new QStandardItem(QString::number(m_model.rowCount()));
            count->setData(0, RawValueRole); // every count ties
            m_model.appendRow({ item, count });
        }
        m_list.EnableCheckBoxes();
        m_list.resize(400, 300);
        m_list.show();
    }

    QAbstractItemModelTester m_tester;
};

TEST_F(CColorListCtrlChecksTest, ClicksSortCheckedRowsFirstAscendingThenDescending)
{
    // Under ten rows, so that ties by former position keep their order.
    m_model.removeRows(8, 4);
    m_list.SetCheck(0, true); // delta
    m_list.SetCheck(5, true); // bravo
    // The checked rows, bravo and delta, form a group of their own at the top, sorted by name
    // inside it. The unchecked names follow from alpha on.
    ClickHeading(0);
    QStringList names = Column(0);
    EXPECT_EQ(names.mid(0, 5),
        (QStringList { QStringLiteral("bravo"), QStringLiteral("delta"), QStringLiteral("alpha"),
            QStringLiteral("charlie"), QStringLiteral("same") }));
    EXPECT_TRUE(m_list.GetCheck(0));
    EXPECT_TRUE(m_list.GetCheck(1));
    EXPECT_FALSE(m_list.GetCheck(2));
    EXPECT_EQ(m_list.header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The same heading again: descending, the checked rows last.
    ClickHeading(0);
    names = Column(0);
    EXPECT_EQ(names.mid(4),
        (QStringList {
            QStringLiteral("charlie"), QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("bravo") }));
    EXPECT_EQ(m_list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // And once more: ascending.
    ClickHeading(0);
    EXPECT_EQ(Column(0).first(), QStringLiteral("bravo"));
}

TEST_F(CColorListCtrlChecksTest, RowsEqualInEveryColumnOrderByTheirFormerPositionsAsText)
{
    // Column 1 ties everywhere; the eight "same" rows stood at positions 2,
    // 4, 6, 7, 8, 9, 10 and 11.
    m_list.SortByColumn(1, true);
    // Column 1 shows the numbers the rows were added under, so reading it after the sort tells
    // where each row came from: 1 is alpha, 5 bravo, 3 charlie and 0 delta.
    QStringList former;
    for (int row = 0; row < m_model.rowCount(); ++row)
        former.append(m_list.model()->index(row, 1).data().toString());
    // By column 1 the names decide: alpha, bravo, charlie, delta, then the
    // "same" rows by their positions as text: 10, 11, 2, 4, 6, 7, 8, 9.
    EXPECT_EQ(former,
        (QStringList { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0"),
            QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"),
            QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9") }));
}

TEST_F(CColorListCtrlChecksTest, CheckAllAndUncheckAll)
{
    // Sorting first makes shown rows and model rows differ. Checks are read back through the list,
    // and their removal is read from the source model, so both sides must agree.
    m_list.SortByFirstColumn();
    m_list.CheckAll();
    for (int row = 0; row < m_model.rowCount(); ++row)
        EXPECT_TRUE(m_list.GetCheck(row)) << row;
    m_list.UncheckAll();
    for (int row = 0; row < m_model.rowCount(); ++row)
        EXPECT_EQ(m_model.item(row)->checkState(), Qt::Unchecked) << row;
}

TEST_F(CColorListCtrlTest, SwapItemsExchangesTextsChecksAndSelectionOnly)
{
    m_model.item(0)->setCheckable(true);
    m_model.item(0)->setCheckState(Qt::Checked);
    // Row 2 is checkable but unchecked, so the swap has a state to carry in each direction.
    m_model.item(2)->setCheckable(true);
    // A role of the model's own marks the item itself: it stays in row 0 while the texts around it
    // change places.
    m_model.item(0)->setData(42, FirstModelRole);
    m_list.SelectItem(0, true);
    ASSERT_TRUE(m_list.SwapItems(0, 2));
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("gamma"), QStringLiteral("alpha"), QStringLiteral("beta") }));
    EXPECT_EQ(Column(1), (QStringList { QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("10") }));
    EXPECT_EQ(m_model.item(2, 1)->data(RawValueRole).toInt(), 10);
    EXPECT_EQ(m_model.item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(m_model.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(m_model.item(0)->data(FirstModelRole).toInt(), 42); // other roles stay
    // The selection follows beta to row 2, so the user keeps the same entry selected after a move.
    EXPECT_EQ(m_list.GetSelectedTexts(0), QStringList { QStringLiteral("beta") });

    // Row 3 is one past the end, and the swap is refused with a false result.
    EXPECT_FALSE(m_list.SwapItems(0, 3));
    // A sorted list keeps the order its keys give.
    m_list.SortByFirstColumn();
    EXPECT_FALSE(m_list.SwapItems(0, 1));
}

TEST_F(CColorListCtrlTest, ColumnWidthPercentCapsEveryColumn)
{
    m_list.resize(400, 200);
    m_list.show();
    m_model.item(1, 0)->setText(QString(80, QLatin1Char('w')));
    m_list.SetColumnWidthPercent(50);
    // The long text is cut to exactly half the viewport, with no padding on top. The short column
    // stays below the cap but still fits its heading.
    EXPECT_EQ(m_list.columnWidth(0), m_list.viewport()->width() / 2);
    EXPECT_LT(m_list.columnWidth(1), m_list.viewport()->width() / 2);
    EXPECT_GE(m_list.columnWidth(1), m_list.fontMetrics().horizontalAdvance(QStringLiteral("Count")));
}

TEST_F(CColorListCtrlTest, SelectionQueries)
{
    EXPECT_FALSE(ListHasSelection(m_list));
    EXPECT_FALSE(ListHasSingleSelection(m_list));
    m_list.SelectItemsByTexts({ QStringLiteral("gamma") }, 0);
    EXPECT_TRUE(ListHasSelection(m_list));
    EXPECT_TRUE(ListHasSingleSelection(m_list));
    // Adds beta to the gamma already selected. Two rows still count as a selection, but no longer
    // as a single one.
    m_list.SelectItem(0, true);
    EXPECT_TRUE(ListHasSelection(m_list));
    EXPECT_FALSE(ListHasSingleSelection(m_list));
}

} // namespace ccolor_list_ctrl_test
} // namespace tw::ui
