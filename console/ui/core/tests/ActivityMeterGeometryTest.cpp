/*
 * Checks the geometry of a moving row of blocks: first the layout for a client size, then the
 * phase that shifts the row as it moves. LayoutActivityMeter turns the size and the requested
 * orientation into a resolved orientation, a block count, a strip size and the block rectangles.
 * NextActivityPhase then steps the offset within one period of 8, the length of a block plus its
 * gap. No state is shared between the tests.
 */
#include "console/ui/core/ActivityMeterGeometry.h"

#include <gtest/gtest.h>

namespace activity_meter_geometry_test {

using namespace tw::ui;

TEST(ActivityMeterGeometry, OrientationStripAndBlocksFollowTheClient)
{
    // The expected count is the client length divided by the period of 8, rounded down, plus 2:
    // 100 gives 12 + 2 = 14 blocks and a strip of 14 x 8 = 112. The surplus keeps the client
    // covered at the largest phase, as 112 - 7 = 105 still reaches past 100.
    const struct {
        QSize client;
        int orientation;
        int resolved, blocks;
        QSize strip;
    } cases[] = {
        { { 100, 10 }, ActivityDecide, ActivityRight, 14, { 112, 10 } },
        { { 10, 50 }, ActivityDecide, ActivityDown, 8, { 10, 64 } },
        { { 20, 20 }, ActivityDecide, ActivityDown, 4, { 20, 32 } }, // square counts as vertical
        { { 100, 10 }, ActivityLeft, ActivityLeft, 14, { 112, 10 } },
        { { 100, 10 }, ActivityUp, ActivityUp, 3, { 100, 24 } }, // as asked, even on a wide control
        { { 0, 0 }, ActivityDecide, ActivityDown, 2, { 0, 16 } },
    };
    for (const auto& c : cases) {
        const ActivityMeterLayout layout = LayoutActivityMeter(c.client, c.orientation, 4, 4, 2);
        EXPECT_EQ(layout.orientation, c.resolved) << c.client.width() << "x" << c.client.height();
        EXPECT_EQ(layout.blocks, c.blocks) << c.client.width() << "x" << c.client.height();
        EXPECT_EQ(layout.strip, c.strip) << c.client.width() << "x" << c.client.height();
        EXPECT_EQ(layout.blockRects.size(), c.blocks);
    }
}

TEST(ActivityMeterGeometry, BlocksSitOnePeriodApartInTheMiddle)
{
    const ActivityMeterLayout wide = LayoutActivityMeter({ 100, 10 }, ActivityDecide, 4, 4, 2);
    for (int i = 0; i < wide.blocks; ++i)
        EXPECT_EQ(wide.blockRects[i], QRect(i * 8, 4, 4, 2)) << i; // x = 0, 8, ..., 104; y 4 to 6
    EXPECT_EQ(wide.blockRects.last().x(), 104);

    // An odd remainder rounds down: (10 - 3) / 2 gives x = 3.
    const ActivityMeterLayout tall = LayoutActivityMeter({ 10, 50 }, ActivityDecide, 4, 4, 3);
    EXPECT_EQ(tall.blockRects[0], QRect(3, 0, 3, 4));
    EXPECT_EQ(tall.blockRects[1], QRect(3, 8, 3, 4));
}

TEST(ActivityMeterGeometry, PhaseRunsThroughThePeriodInTheDirectionOfMotion)
{
    // Nine steps cover a full period of 8 and the wrap back to 0. Right and down count downwards,
    // so 0 is followed by 7; left and up count upwards, so 7 is followed by 0.
    const struct {
        int orientation;
        int expected[9];
    } cases[] = {
        { ActivityRight, { 0, 7, 6, 5, 4, 3, 2, 1, 0 } },
        { ActivityDown, { 0, 7, 6, 5, 4, 3, 2, 1, 0 } },
        { ActivityLeft, { 0, 1, 2, 3, 4, 5, 6, 7, 0 } },
        { ActivityUp, { 0, 1, 2, 3, 4, 5, 6, 7, 0 } },
    };
    for (const auto& c : cases) {
        int phase = 0;
        for (int step = 0; step < 9; ++step) {
            EXPECT_EQ(phase, c.expected[step]) << c.orientation << " step " << step;
            phase = NextActivityPhase(phase, c.orientation, 8);
        }
    }
}

} // namespace activity_meter_geometry_test
