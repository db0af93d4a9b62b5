// The reduction of a run to its first, lowest, highest and last point per
// pixel column.

#include "platform/chart/PointReduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw::chart {

// At 0.1 pixels per unit, x 0 to 9 fall in pixel column 0 and x 10 in column 1.
TEST(PointReductionTest, KeepsFirstLowestHighestAndLastOfEachColumn)
{
    // Ten points in the first column (one pixel per ten units), then one.
    const std::vector<double> x { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    const std::vector<double> y { 5, 6, 9, 1, 4, 4, 4, 4, 4, 3, 7 };
    QList<QPointF> out;
    ReducePerColumn(x.data(), y.data(), int(x.size()), 0.0, 100.0, 0.1, out);
    // The extremes come out in x order, so the highest point, at x 2, precedes the lowest, at x 3.
    // The lone point of column 1 is written once although it fills all four roles.
    const QList<QPointF> expected { { 0, 5 }, { 2, 9 }, { 3, 1 }, { 9, 3 }, { 10, 7 } };
    EXPECT_EQ(out, expected);
}

TEST(PointReductionTest, APointOfNoNumberFirstInItsColumnLeavesItsExtremes)
{
    const double nan = std::nan("");
    const std::vector<double> x { 0, 1, 2, 3, 4, 5 };
    // The NaN at x 0 must not become the starting value for the extremes, since every later
    // comparison with it would be false and 9 and 1 would be lost.
    const std::vector<double> y { nan, 6, 9, 1, nan, 3 };
    QList<QPointF> out;
    ReducePerColumn(x.data(), y.data(), int(x.size()), 0.0, 100.0, 0.1, out);
    ASSERT_EQ(out.size(), 4);
    // out[0] is not compared, because a NaN y is unequal even to itself.
    EXPECT_EQ(out[1], QPointF(2, 9));
    EXPECT_EQ(out[2], QPointF(3, 1));
    EXPECT_EQ(out[3], QPointF(5, 3));
}

// Of the three points left of 0, x -20 is neither end nor extreme and is dropped.
TEST(PointReductionTest, PointsOutsideTheRangeFoldIntoOneColumnEachSide)
{
    const std::vector<double> x { -30, -20, -10, 5, 200, 300 };
    const std::vector<double> y { 1, 2, 3, 4, 5, 6 };
    QList<QPointF> out;
    ReducePerColumn(x.data(), y.data(), int(x.size()), 0.0, 100.0, 1.0, out);
    const QList<QPointF> expected { { -30, 1 }, { -10, 3 }, { 5, 4 }, { 200, 5 }, { 300, 6 } };
    EXPECT_EQ(out, expected);
}

TEST(PointReductionTest, AHundredThousandPointsOverAThousandColumnsGiveAtMostFourEach)
{
    std::vector<double> x(100000);
    std::vector<double> y(100000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = double(i);
        // 7919 shares no factor with 1000, so each run of 1000 points takes every y from 0 to 999
        // once.
        y[i] = double((i * 7919) % 1000);
    }
    QList<QPointF> out;
    ReducePerColumn(x.data(), y.data(), int(x.size()), 0.0, 99999.0, 1000.0 / 99999.0, out);
    // x 99999 scales to 1000, one past columns 0 to 999, hence 1001 columns.
    EXPECT_LE(out.size(), 4 * 1001);
    EXPECT_EQ(out.front(), QPointF(0, 0));
    EXPECT_EQ(out.back(), QPointF(99999, double((99999ull * 7919) % 1000)));
}

} // namespace tw::chart
