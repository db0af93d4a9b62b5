/*
 * Checks the arithmetic of a gradient progress bar: position and range give a fraction and a
 * percent text, and the fraction and width give the coloured bands and the point where the
 * background starts.
 */
#include "console/ui/core/GradientBands.h"

#include <gtest/gtest.h>

namespace gradient_bands_test {

using namespace tw::ui;
using tw::syscolors::Rgb;

TEST(GradientBands, FractionAndTextOfTheRange)
{
    // The fraction is held between 0 and 1 but the text is not: 5 in 10 to 20 is (5 - 10) / 10, so
    // the bar is empty while the text says "-50%".
    const struct {
        int position, lower, upper;
        double fraction;
        const char* text;
    } cases[] = {
        { 0, 0, 100, 0.0, "0%" },
        { 50, 0, 100, 0.5, "50%" },
        { 150, 0, 100, 1.0, "150%" }, // stepped past the end: full bar, text above 100 %
        { 15, 10, 20, 0.5, "50%" },
        { 5, 10, 20, 0.0, "-50%" },
        { 5, 10, 10, 0.0, "0%" }, // empty range: never divides
        { 5, 20, 10, 0.0, "0%" },
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ProgressFraction(c.position, c.lower, c.upper), c.fraction) << c.position;
        EXPECT_EQ(ProgressPercentText(c.position, c.lower, c.upper), QLatin1String(c.text)) << c.position;
    }
}

TEST(GradientBands, EqualColoursGiveOneBand)
{
    // Half of 200 pixels is done, so the single band ends at 100 and the background begins there.
    const GradientLayout layout = LayoutGradient(0.5, 200, { 10, 20, 30 }, { 10, 20, 30 }, 256);
    ASSERT_EQ(layout.bands.size(), 1);
    EXPECT_EQ(layout.bands[0].left, 0);
    EXPECT_EQ(layout.bands[0].right, 100);
    EXPECT_EQ(layout.bands[0].colour, (Rgb { 10, 20, 30 }));
    EXPECT_EQ(layout.doneEdge, 100);
    EXPECT_EQ(layout.backgroundLeft, 100);
}

TEST(GradientBands, BandsFollowTheLargestChannelDifference)
{
    // 4 bands over 100 pixels, red rising by 1 per band.
    const GradientLayout layout = LayoutGradient(1.0, 100, { 0, 0, 0 }, { 4, 2, 0 }, 256);
    ASSERT_EQ(layout.bands.size(), 4);
    EXPECT_EQ(layout.bands[1].left, 25);
    EXPECT_EQ(layout.bands[1].colour, (Rgb { 1, 0, 0 }));
    // Green rises by 2 / 4 = 0.5 per band and is cut to a whole number: 1.5 in band 3 becomes 1,
    // and 0.5 in band 1 becomes 0.
    EXPECT_EQ(layout.bands[3].colour, (Rgb { 3, 1, 0 }));
    EXPECT_EQ(layout.bands[3].right, 100);

    // At most maxBands.
    EXPECT_EQ(LayoutGradient(1.0, 100, { 0, 0, 0 }, { 255, 0, 0 }, 16).bands.size(), 16);
}

TEST(GradientBands, NothingDoneGivesNoBand)
{
    const GradientLayout layout = LayoutGradient(0.0, 100, { 0, 0, 0 }, { 255, 0, 0 }, 256);
    EXPECT_TRUE(layout.bands.isEmpty());
    EXPECT_EQ(layout.doneEdge, 0);
    EXPECT_EQ(layout.backgroundLeft, 0);
}

} // namespace gradient_bands_test
