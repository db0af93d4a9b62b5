/*
 * Checks the vertical spreading of step entries, given as line height and line count, and the
 * horizontal centring of their lines.
 */
#include "console/ui/core/StepListLayout.h"

#include <gtest/gtest.h>

namespace step_list_layout_test {

using namespace tw::ui;

TEST(StepListLayout, ThreeLinesSpreadWithTheGapCappedAtTwoLines)
{
    // The free height of 300 - 48 split over four gaps would be 63, so the cap of 2 * 16 = 32
    // applies and tops advance by 48.
    const QList<StepEntryPlace> places = LayoutStepEntries({ { 16, 1 }, { 16, 1 }, { 16, 1 } }, 120, 300);
    ASSERT_EQ(places.size(), 3);
    EXPECT_EQ(places[0].top, 32);
    EXPECT_EQ(places[1].top, 80);
    EXPECT_EQ(places[2].top, 128);
    // (0, 32) to (120, 47), four pixels more on every side, borders included.
    EXPECT_EQ(places[0].hitRect, QRect(QPoint(-4, 28), QPoint(124, 51)));
}

TEST(StepListLayout, SmallControlsShareWhatIsLeft)
{
    // (100 - 16 - 32) / 3 = 17.
    const QList<StepEntryPlace> places = LayoutStepEntries({ { 16, 1 }, { 16, 2 } }, 80, 100);
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0].top, 17);
    EXPECT_EQ(places[1].top, 17 + 16 + 17);
    EXPECT_EQ(places[1].height, 32);
    EXPECT_TRUE(LayoutStepEntries({}, 80, 100).isEmpty());
}

TEST(StepListLayout, LinesAreCentredOrStartAtTheLeftEdge)
{
    EXPECT_EQ(CentredLineX(100, 40), 30);
    // The odd remainder is cut: 59 / 2 gives 29. A line wider than the space starts at 0 instead
    // of going negative.
    EXPECT_EQ(CentredLineX(100, 41), 29);
    EXPECT_EQ(CentredLineX(100, 140), 0);
}

} // namespace step_list_layout_test
