/*
 * Checks the activity meter by grabbing it as an image and reading single pixels. Build draws a
 * strip of blocks and gaps once and fixes the direction from the size at that moment; Step then
 * moves the phase, which shifts the strip under the control. The pixel at x shows the strip at x
 * plus the phase.
 */
#include "console/ui/CActivityMeter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cactivity_meter_test {

// Written without an alpha part, since At masks it off before the compare.
constexpr QRgb kBlock = 0xC80000;
constexpr QRgb kBack = 0xFFFFB4;

QRgb At(const QImage& picture, int x, int y)
{
    return picture.pixel(x, y) & RGB_MASK;
}

QImage Picture(CActivityMeter& meter)
{
    return meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(CActivityMeter, WideMeterShowsBlocksMovingRightOnePixelAStep)
{
    CActivityMeter meter;
    meter.resize(100, 10);
    meter.Build();
    EXPECT_EQ(meter.GetOrientation(), ActivityRight);

    QImage picture = Picture(meter);
    // Blocks and gaps are 4 pixels each, so the pattern repeats every 8: 0 to 3 and 96 to 99 are
    // block, 4 to 7 gap. Across the height of 10 the block covers rows 4 and 5.
    for (int x : { 0, 3, 8, 11, 96, 99 })
        EXPECT_EQ(At(picture, x, 4), kBlock) << x;
    for (int x : { 4, 7, 12 })
        EXPECT_EQ(At(picture, x, 4), kBack) << x;
    EXPECT_EQ(At(picture, 0, 5), kBlock);
    EXPECT_EQ(At(picture, 0, 3), kBack);
    EXPECT_EQ(At(picture, 0, 6), kBack);

    meter.Step(); // shows phase 0, moves on to 7: the blocks move one pixel right
    EXPECT_EQ(meter.GetPhase(), 7);
    picture = Picture(meter);
    EXPECT_EQ(At(picture, 0, 4), kBack);
    EXPECT_EQ(At(picture, 1, 4), kBlock);
    EXPECT_EQ(At(picture, 4, 4), kBlock);
    EXPECT_EQ(At(picture, 5, 4), kBack);
    EXPECT_EQ(At(picture, 96, 4), kBack); // strip x 103 lies in a gap
    EXPECT_EQ(At(picture, 97, 4), kBlock);

    // The phase counts down from 7, so seven more steps close the cycle of eight.
    for (int step = 0; step < 7; ++step)
        meter.Step();
    EXPECT_EQ(meter.GetPhase(), 0);
}

TEST(CActivityMeter, TallMeterRunsDown)
{
    CActivityMeter meter;
    meter.resize(10, 50);
    // No Build before it: the first Step has to make the strip itself.
    meter.Step();
    EXPECT_EQ(meter.GetOrientation(), ActivityDown);
    EXPECT_EQ(meter.GetPhase(), 7);
    const QImage picture = Picture(meter);
    EXPECT_EQ(At(picture, 4, 0), kBack);
    EXPECT_EQ(At(picture, 4, 1), kBlock);
    EXPECT_EQ(At(picture, 5, 4), kBlock);
    EXPECT_EQ(At(picture, 3, 1), kBack);
}

TEST(CActivityMeter, IdleShowsThePlainStripAndKeepsStepping)
{
    CActivityMeter meter;
    meter.resize(100, 10);
    meter.SetActive(false);
    meter.Step();
    meter.Step();
    // Two steps take the phase from 0 over 7 to 6, active or not.
    EXPECT_EQ(meter.GetPhase(), 6);
    const QImage picture = Picture(meter);
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(At(picture, x, 4), kBack) << x;

    meter.SetActive(true);
    EXPECT_EQ(At(Picture(meter), 2, 4), kBlock); // phase 6: strip x 8 at control x 2
}

TEST(CActivityMeter, AResizeKeepsTheFirstStrips)
{
    CActivityMeter meter;
    meter.resize(100, 10);
    meter.Build();
    meter.resize(10, 100);
    meter.Step();
    // The direction stays that of the 100 x 10 meter, although the control is now taller than
    // wide.
    EXPECT_EQ(meter.GetOrientation(), ActivityRight);
}

} // namespace cactivity_meter_test
} // namespace tw::ui
