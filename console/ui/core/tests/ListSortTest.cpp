/*
 * Checks the row comparison behind sortable lists by sorting small tables with it and comparing
 * the resulting order of row numbers. The order is decided by the check state where it applies,
 * then the chosen column, the other columns, and at last the former position.
 */
#include "console/ui/core/ListSort.h"

#include <QList>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace list_sort_test {

using namespace tw::ui;

// Offers the checked, key and formerPosition calls that CompareListRows makes on its row source; a
// row's former position is simply its index.
struct Rows {
    struct Row {
        bool checked;
        QVariantList keys;
    };
    QList<Row> rows;

    bool checked(int row) const { return rows.at(row).checked; }
    QVariant key(int row, int column) const { return rows.at(row).keys.value(column); }
    int formerPosition(int row) const { return row; }

    // The former positions in sorted order.
    QList<int> Sorted(int column, bool checkBoxes) const
    {
        QList<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        // std::sort is not stable, so the order is fixed only because the former positions,
        // compared last, differ for any two rows. The 2 is the number of key columns.
        std::sort(order.begin(), order.end(),
            [&](int a, int b) { return CompareListRows(*this, a, b, column, 2, checkBoxes) < 0; });
        return order;
    }
};

Rows::Row Row(bool checked, const QString& name, int count)
{
    return { checked, { name, count } };
}

TEST(ListSort, NumbersSortAsNumbers)
{
    const Rows rows { { Row(false, QStringLiteral("b"), 10), Row(false, QStringLiteral("a"), 9),
        Row(false, QStringLiteral("c"), 100) } };
    EXPECT_EQ(rows.Sorted(1, false), (QList<int> { 1, 0, 2 }));
    EXPECT_EQ(rows.Sorted(0, false), (QList<int> { 1, 0, 2 }));
}

TEST(ListSort, CheckedRowsComeFirstOnlyByTheFirstColumn)
{
    const Rows rows { { Row(false, QStringLiteral("a"), 1), Row(true, QStringLiteral("c"), 2),
        Row(false, QStringLiteral("b"), 3), Row(true, QStringLiteral("d"), 0) } };
    // Checked rows 1 ("c") and 3 ("d") lead, then come unchecked 0 ("a") and 2 ("b"); the name
    // orders each group.
    EXPECT_EQ(rows.Sorted(0, true), (QList<int> { 1, 3, 0, 2 }));
    // Without check boxes the check state does not count.
    EXPECT_EQ(rows.Sorted(0, false), (QList<int> { 0, 2, 1, 3 }));
    // By another column the check state is no key either.
    EXPECT_EQ(rows.Sorted(1, true), (QList<int> { 3, 0, 1, 2 }));
}

TEST(ListSort, TiesFallBackToOtherColumnsThenFormerPositionAsText)
{
    Rows rows;
    // Rows 6 to 11 get the lower count 0, so they precede rows 0 to 5.
    for (int i = 0; i < 12; ++i)
        rows.rows.append(Row(false, QStringLiteral("same"), i < 6 ? 1 : 0));
    // Every name ties; column 1 decides, then the positions as text:
    // "10" < "11" < "6" < ... and "0" < "1" < ... < "5".
    EXPECT_EQ(rows.Sorted(0, false), (QList<int> { 10, 11, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5 }));
}

TEST(ListSort, TextsByCodeUnitAndMixedTypesByText)
{
    const Rows rows { { Row(false, QStringLiteral("b"), 0), Row(false, QStringLiteral("B"), 0),
        Row(false, QStringLiteral("a"), 0) } };
    // Upper case comes before lower case: "B" is 0x42, "a" 0x61 and "b" 0x62.
    EXPECT_EQ(rows.Sorted(0, false), (QList<int> { 1, 2, 0 }));
    EXPECT_LT(CompareListKeys(5, QStringLiteral("x")), 0);
    EXPECT_GT(CompareListKeys(QStringLiteral("x"), 5), 0);
    EXPECT_EQ(CompareListKeys(QVariant(), QVariant()), 0);
    // As text "10" is below "9", since "1" comes before "9".
    EXPECT_LT(CompareFormerPositions(10, 9), 0);
}

} // namespace list_sort_test
