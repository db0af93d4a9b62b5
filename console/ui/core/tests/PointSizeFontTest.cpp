/*
 * Checks the conversion of point sizes to negative font heights, points * dpi / 72, and the
 * rounding MulDiv it depends on.
 */
#include "console/ui/core/PointSizeFont.h"

#include <gtest/gtest.h>

namespace point_size_font_test {

using namespace tw::ui;

TEST(PointSizeFont, HeightsFollowTheResolution)
{
    const struct {
        int points, dpi, height;
    } cases[] = {
        { 12, 96, -16 }, { 18, 96, -24 }, { 8, 96, -11 }, // 10.67 rounds up
        { 9, 96, -12 }, { 12, 120, -20 }, { 10, 72, -10 }, { 7, 96, -9 }, // 9.33 rounds down
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointSizeHeight(c.points, c.dpi), c.height) << c.points << " pt at " << c.dpi;
}

TEST(PointSizeFont, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, 1, -2), -2);
    // A zero divisor gives -1, and so does a result that does not fit in 32 bits, as below.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 1), -1);
}

} // namespace point_size_font_test
