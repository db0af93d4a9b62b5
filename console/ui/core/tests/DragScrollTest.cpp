/*
 * Checks how the pointer's height against a client area becomes a scroll direction and a step, and
 * how the step then picks the timer ticks that scroll. A smaller step means faster scrolling.
 */
#include "console/ui/core/DragScroll.h"

#include <gtest/gtest.h>

namespace drag_scroll_test {

using tw::ui::DragScroll;

TEST(DragScroll, StepShrinksEveryTwentyPixelsPastTheBand)
{
    struct Case {
        int y;
        DragScroll::Direction direction;
        int step;
    };
    // Client area from 100 to 300.
    const Case cases[] = {
        { 105, DragScroll::Up, 6 }, // 5 pixels inside the top edge
        { 110, DragScroll::None, 0 },
        { 200, DragScroll::None, 0 },
        { 290, DragScroll::None, 0 },
        { 291, DragScroll::Down, 6 },
        { 90, DragScroll::Up, 5 }, // 20 pixels into the band
        { 30, DragScroll::Up, 2 },
        { 10, DragScroll::Up, 1 },
        { 0, DragScroll::Up, 1 }, // 100 pixels above: every tick
        { -500, DragScroll::Up, 1 },
        { 400, DragScroll::Down, 1 },
        { 330, DragScroll::Down, 4 },
    };
    // The bands begin 10 pixels inside the edges, at 110 and 290. The step is 6 less one per full
    // 20 pixels of depth, never below 1: y 30 is 80 deep, so 6 - 4 = 2.
    for (const Case& c : cases) {
        const DragScroll scroll = DragScroll::For(c.y, 100, 300);
        EXPECT_EQ(scroll.direction, c.direction) << c.y;
        EXPECT_EQ(scroll.step, c.step) << c.y;
    }
}

TEST(DragScroll, ScrollsOnTicksThatAreAMultipleOfTheStep)
{
    const DragScroll edge = DragScroll::For(105, 100, 300);
    EXPECT_FALSE(edge.ScrollsOnTick(5));
    EXPECT_TRUE(edge.ScrollsOnTick(6));
    EXPECT_TRUE(edge.ScrollsOnTick(12));
    EXPECT_EQ(6 * DragScroll::kTickMs, 450);
    // The step is 0 between the bands, so no tick may scroll there.
    EXPECT_FALSE(DragScroll::For(200, 100, 300).ScrollsOnTick(6));
}

} // namespace drag_scroll_test
