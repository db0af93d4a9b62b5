/*
 * Checks the steps that place a caption on a bevelled line: turning points and rectangles by
 * quarter turns, laying the band through the middle of the client, padding the caption and
 * choosing its angle, and finding the caption's rectangle. The band's direction decides the angle,
 * and the angle together with the alignment decides the rectangle. The tests give each step fixed
 * input, so a failure points to one step.
 */
#include "console/ui/core/BevelLineLayout.h"

#include <gtest/gtest.h>

namespace bevel_line_layout_test {

using namespace tw::ui;

TEST(BevelLineLayout, RotationTableTurnsPointsAndRectangles)
{
    // The index is the number of quarter turns, brought into 0 to 3, so -90 gives 3 and 450 gives
    // 1. One quarter turn takes (x, y) to (-y, x): (2, 3) becomes (-3, 2).
    const struct {
        int degrees, index;
        QPoint turned;
    } cases[] = {
        { 0, 0, { 2, 3 } },
        { 90, 1, { -3, 2 } },
        { 180, 2, { -2, -3 } },
        { 270, 3, { 3, -2 } },
        { 360, 0, { 2, 3 } },
        { -90, 3, { 3, -2 } },
        { 450, 1, { -3, 2 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RotationIndex(c.degrees), c.index) << c.degrees;
        EXPECT_EQ(RotatePoint({ 2, 3 }, RotationIndex(c.degrees)), c.turned) << c.degrees;
    }
    // Corners (10, 20) and (40, 25) turned by 90 degrees: (-20, 10) and (-25, 40), ordered.
    EXPECT_EQ(RotateRect(QRect(10, 20, 30, 5), 1), QRect(-25, 10, 5, 30));
    EXPECT_EQ(RotateRect(QRect(10, 20, 30, 5), 0), QRect(10, 20, 30, 5));
}

TEST(BevelLineLayout, BandRunsThroughTheMiddle)
{
    // The band is 2 thick and starts at half the client's breadth, rounded down: 21 / 2 = 10.
    EXPECT_EQ(LayoutBevelBand({ 200, 21 }).line, QRect(0, 10, 200, 2));
    EXPECT_FALSE(LayoutBevelBand({ 200, 21 }).vertical);
    EXPECT_EQ(LayoutBevelBand({ 21, 200 }).line, QRect(10, 0, 2, 200));
    EXPECT_TRUE(LayoutBevelBand({ 21, 200 }).vertical);
    EXPECT_TRUE(LayoutBevelBand({ 30, 30 }).vertical); // square counts as vertical
}

TEST(BevelLineLayout, CaptionAngleAndPadding)
{
    // Two spaces are added on the sides where the line goes on: after left text, before right
    // text, and on both sides of centred text. An empty caption stays empty, so it gets no
    // padding.
    const struct {
        const char* text;
        bool vertical;
        int alignment;
        const char* shown;
        int angle;
    } cases[] = {
        { "Group", false, BevelLeft, "Group  ", 0 },
        { "Group", false, BevelCentre, "  Group  ", 0 },
        { "Group", false, BevelRight, "  Group", 0 },
        { "Group", false, 7, "Group  ", 0 }, // unknown alignment counts as left
        { "Group", true, BevelCentre, "  Group  ", 90 },
        { "~Group", true, BevelLeft, "Group  ", 270 },
        { "~Group", false, BevelLeft, "~Group  ", 0 }, // the "~" only turns vertical text
        { "", true, BevelCentre, "", 90 },
    };
    for (const auto& c : cases) {
        const BevelCaption caption = MakeBevelCaption(QLatin1String(c.text), c.vertical, c.alignment);
        EXPECT_EQ(caption.text, QLatin1String(c.shown)) << c.text << " " << c.alignment;
        EXPECT_EQ(caption.angle, c.angle) << c.text;
    }
}

TEST(BevelLineLayout, CaptionRectangleAtEachAngleAndAlignment)
{
    // Text 40 along, 14 across; horizontal band y 10..12 over x 0..200,
    // vertical band x 10..12 over y 0..200.
    const QRect wide(0, 10, 200, 2);
    const QRect tall(10, 0, 2, 200);
    const QSize text(40, 14);
    // Centred text starts at (200 - 40) / 2 = 80. Right-aligned text on the horizontal band is one
    // pixel wider and starts at 159, so that 159 + 41 ends at 200. At 90 degrees left means the
    // bottom end, at 270 degrees the top end, so the y values of left and right swap between the
    // two.
    const struct {
        QRect line;
        int angle, alignment;
        QRect expected;
    } cases[] = {
        { wide, 0, BevelLeft, { 0, 1, 40, 15 } },
        { wide, 0, BevelCentre, { 80, 1, 40, 15 } },
        { wide, 0, BevelRight, { 159, 1, 41, 15 } },
        { tall, 90, BevelLeft, { 2, 160, 14, 41 } }, // reads upwards from the bottom
        { tall, 90, BevelCentre, { 2, 80, 14, 41 } },
        { tall, 90, BevelRight, { 1, 0, 15, 41 } },
        { tall, 270, BevelLeft, { 4, 0, 14, 41 } }, // reads downwards from the top
        { tall, 270, BevelCentre, { 4, 80, 14, 41 } },
        { tall, 270, BevelRight, { 3, 160, 15, 41 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BevelTextRect(c.line, c.angle, c.alignment, text), c.expected) << c.angle << " " << c.alignment;
}

} // namespace bevel_line_layout_test
