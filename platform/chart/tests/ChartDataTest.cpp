// The chart data object: fresh holes, room and points in use, shifts and
// independent copies.

#include "platform/chart/ChartData.h"

#include <gtest/gtest.h>

namespace tw::chart {

// Checks the chart data object by changing it through its setters and reading it back. Each set
// has room for a number of points and a first and last point in use, and a y without a value reads
// as a hole. Indexes outside the room are tolerated by getters and setters alike.
TEST(ChartDataTest, FreshPointsAreHolesAndEachSetUsesPointZero)
{
    const ChartData data(3, 100);
    ASSERT_EQ(data.SetCount(), 3);
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(data.PointCount(set), 100);
        EXPECT_EQ(data.FirstPoint(set), 0);
        EXPECT_EQ(data.LastPoint(set), 0);
        for (int point = 0; point < 100; ++point) {
            EXPECT_TRUE(ChartData::IsHole(data.Y(set, point)));
            EXPECT_EQ(data.X(set, point), 0.0);
        }
    }
    EXPECT_TRUE(ChartData::IsHole(data.Y(3, 0))) << "a set that does not exist reads as a hole";
    EXPECT_TRUE(ChartData::IsHole(data.Y(0, 100)));
}

TEST(ChartDataTest, SettersStayInsideTheRoom)
{
    // Writes outside the room are dropped, while the first and last point are clamped. With room
    // for 10, a last point of 50 becomes 9 and -7 becomes -1, the mark of an empty set.
    ChartData data(1, 10);
    data.SetY(0, 10, 5.0);
    data.SetX(0, -1, 5.0);
    data.SetY(1, 0, 5.0);
    data.SetLastPoint(0, 50);
    EXPECT_EQ(data.LastPoint(0), 9);
    data.SetLastPoint(0, -7);
    EXPECT_EQ(data.LastPoint(0), -1);
    data.SetFirstPoint(0, 20);
    EXPECT_EQ(data.FirstPoint(0), 9);
}

TEST(ChartDataTest, ShiftPtsMovesPointsInsideASet)
{
    ChartData data(2, 10);
    for (int point = 0; point < 10; ++point) {
        data.SetX(0, point, point);
        data.SetY(0, point, point * 10.0);
    }
    // The arguments are set, target, source and count: points 1 to 9 move to 0 to 8.
    data.ShiftPts(0, 0, 1, 9); // drop the oldest tenth, as a full live set does
    EXPECT_EQ(data.X(0, 0), 1.0);
    EXPECT_EQ(data.Y(0, 8), 90.0);
    EXPECT_EQ(data.Y(0, 9), 90.0) << "the last point keeps its value until written";
    // Points 0 to 4 move to 2 to 6. Copying upwards from point 0 would overwrite point 2 before it
    // is read and leave 10 at point 6 instead of 50.
    data.ShiftPts(0, 2, 0, 5); // overlapping move to the right
    EXPECT_EQ(data.Y(0, 2), 10.0);
    EXPECT_EQ(data.Y(0, 6), 50.0);
    data.ShiftPts(0, 5, 0, 100); // cut at the room
    EXPECT_EQ(data.Y(0, 9), 30.0);
    EXPECT_TRUE(ChartData::IsHole(data.Y(1, 0))) << "other sets are untouched";
}

TEST(ChartDataTest, SetAndRoomChangesKeepWhatFitsAndAddHoles)
{
    ChartData data(2, 4);
    data.SetY(0, 3, 1.0);
    data.SetLastPoint(0, 3);
    // Less room also pulls the last point in, from 3 to 1, and the value at point 3 is lost for
    // good.
    data.SetPointCount(0, 2);
    EXPECT_EQ(data.PointCount(0), 2);
    EXPECT_EQ(data.LastPoint(0), 1);
    data.SetPointCount(0, 6);
    EXPECT_TRUE(ChartData::IsHole(data.Y(0, 3))) << "new room is holes";
    EXPECT_EQ(data.MaxPointCount(), 6);
    data.SetSetCount(4);
    EXPECT_EQ(data.SetCount(), 4);
    // Set 1 still has room for 4; a new set takes the largest room, 6.
    EXPECT_EQ(data.PointCount(3), 6);
    data.SetSetCount(1);
    EXPECT_EQ(data.SetCount(), 1);
}

TEST(ChartDataTest, ACopyIsIndependent)
{
    ChartData data(1, 3);
    data.SetY(0, 1, 7.0);
    ChartData copy = data;
    copy.SetY(0, 1, 8.0);
    copy.SetLastPoint(0, 2);
    EXPECT_EQ(data.Y(0, 1), 7.0);
    EXPECT_EQ(data.LastPoint(0), 0);
    EXPECT_EQ(copy.Y(0, 1), 8.0);
}

} // namespace tw::chart
