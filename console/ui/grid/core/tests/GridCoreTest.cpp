/*
 * Checks the grid's data store without a view: styles composed from layers, rows and columns that
 * move with their contents, the read-only lock, copies and covered ranges. Rows and columns count
 * from 1, with row 0 as the header, and changes report by their result whether they were accepted.
 */
#include "console/ui/grid/core/GridCore.h"

#include <gtest/gtest.h>

namespace grid_core_test {

using namespace tw::grid;

TEST(GridCore, CellStyleOverColumnBaseOverStandard)
{
    GridCore core(3, 2);
    GridStyle standard;
    standard.interior = 1;
    standard.textColour = 2;
    core.SetStandard(standard);
    GridStyle base;
    base.interior = 10;
    core.SetColumnBase(1, base);
    GridStyle own;
    own.textColour = 20;
    own.value = QStringLiteral("x");
    ASSERT_TRUE(core.SetStyle(2, 1, own));

    // Each field comes from the topmost layer that sets it: the colour 10 from the column base,
    // because the cell sets none, and the text colour 20 from the cell.
    const GridStyle composed = core.Composed(2, 1);
    EXPECT_EQ(composed.interior, 10U);
    EXPECT_EQ(composed.textColour, 20U);
    EXPECT_EQ(composed.value, QStringLiteral("x"));
    EXPECT_EQ(core.Composed(0, 1).interior, 1U) << "the header row takes no column base";
    EXPECT_EQ(core.Composed(1, 2).interior, 1U);
}

TEST(GridCore, DataStyleReachesCellsWithTheirOwnStyle)
{
    GridCore core(2, 2);
    GridStyle own;
    own.interior = 5;
    core.SetStyle(1, 1, own);
    GridStyle all;
    all.interior = 9;
    // The cell's own interior of 5 must give way, so the data style is not merely a layer beneath
    // the cell styles.
    core.SetDataStyle(1, 2, all);
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column)
            EXPECT_EQ(core.Composed(row, column).interior, 9U) << row << "," << column;
}

TEST(GridCore, RowsInsertAndRemoveWithTheirValues)
{
    GridCore core(2, 1);
    core.SetValue(1, 1, QStringLiteral("a"));
    core.SetValue(2, 1, QStringLiteral("b"));
    // Two rows go in before row 1, so "a" moves from 1 to 3 and "b" from 2 to 4. Row 5, one past
    // the end, is accepted below and appends.
    ASSERT_TRUE(core.InsertRows(1, 2));
    EXPECT_EQ(core.RowCount(), 4);
    EXPECT_EQ(core.Value(3, 1), QStringLiteral("a"));
    ASSERT_TRUE(core.InsertRows(5, 1));
    EXPECT_EQ(core.Value(5, 1), QString());
    ASSERT_TRUE(core.RemoveRows(1, 3));
    EXPECT_EQ(core.Value(1, 1), QStringLiteral("b"));
    // Two rows are left by now, so row 3 is out of range and nothing may change.
    EXPECT_FALSE(core.RemoveRows(3, 3));
    EXPECT_FALSE(core.InsertRows(0, 1)) << "nothing goes before the header row";
}

TEST(GridCore, ReadOnlyLockRefusesChangesUntilLifted)
{
    GridCore core(1, 1);
    core.SetReadOnly(true);
    EXPECT_FALSE(core.SetValue(1, 1, QStringLiteral("x")));
    EXPECT_FALSE(core.InsertRows(1, 1));
    {
        // The lift lasts for this scope only; its end puts the lock back, which the check after
        // the block relies on.
        ReadOnlyLift lift(core);
        EXPECT_TRUE(core.SetValue(1, 1, QStringLiteral("x")));
    }
    EXPECT_TRUE(core.IsReadOnly());
    EXPECT_EQ(core.Value(1, 1), QStringLiteral("x"));
}

TEST(GridCore, CopiesAreIndependentSnapshots)
{
    GridCore core(1, 1);
    core.SetValue(1, 1, QStringLiteral("before"));
    const GridCore snapshot = core;
    core.SetValue(1, 1, QStringLiteral("after"));
    EXPECT_EQ(snapshot.Value(1, 1), QStringLiteral("before"));
    EXPECT_FALSE(snapshot == core);
}

TEST(GridCore, CoveredCellsJoinARectangle)
{
    GridCore core(4, 4);
    core.SetCoveredCells(1, 1, 2, 3);
    // The cover is set as top, left, bottom, right, but QRect takes x before y, so row 2, column 3
    // becomes QPoint(3, 2).
    EXPECT_EQ(core.CoveredRange(2, 3), QRect(QPoint(1, 1), QPoint(3, 2)));
    EXPECT_FALSE(core.CoveredRange(3, 1).isValid());
    core.SetCoveredCells(1, 1, 1, 1);
    EXPECT_FALSE(core.CoveredRange(2, 3).isValid()) << "a single cell undoes the cover";
}

TEST(GridCore, ColumnCountChangesKeepRowsInStep)
{
    GridCore core(2, 3);
    GridStyle own;
    own.interior = 1;
    core.SetStyle(1, 3, own);
    // Shrinking discards the style in column 3 for good: growing to four columns brings back blank
    // cells, not the old contents.
    core.SetColCount(2);
    EXPECT_EQ(core.CellStyle(1, 3), nullptr);
    core.SetColCount(4);
    EXPECT_EQ(core.Value(2, 4), QString());
    EXPECT_EQ(core.CellStyle(1, 3), nullptr);
}

} // namespace grid_core_test
