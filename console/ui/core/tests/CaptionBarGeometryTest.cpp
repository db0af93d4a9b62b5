/*
 * Checks the geometry of a dockable bar with a caption: the insets and sizing edge, the caption
 * buttons, the gripper lines, and the sizes and tracker used while an edge is dragged. Almost all
 * of it depends on the docked side. Bars at the top or bottom carry the caption down their left,
 * bars at the left or right carry it along their top, and a floating bar gets empty rectangles.
 */
#include "console/ui/core/CaptionBarGeometry.h"

#include <gtest/gtest.h>

namespace caption_bar_geometry_test {

using namespace tw::ui;

// These are positions in the array that CaptionButtonRects returns, so their order must match the
// one used there. It is not the order on screen.
enum { Hide, DockFloat, IconSize, Preferences, Favourites };

TEST(CaptionBarGeometry, InsetsAndEdgeFaceTheCentre)
{
    struct Row {
        DockSide side;
        QMargins insets;
        QRect edge;
    };
    // A 200 x 100 window; the edge lies inside its one-pixel border.
    const Row rows[] = {
        { DockSide::Top, QMargins(2, 2, 2, 7), QRect(1, 94, 198, 5) },
        { DockSide::Bottom, QMargins(2, 7, 2, 2), QRect(1, 1, 198, 5) },
        { DockSide::Left, QMargins(2, 2, 7, 6), QRect(194, 1, 5, 98) },
        { DockSide::Right, QMargins(7, 2, 2, 6), QRect(1, 1, 5, 98) },
        { DockSide::Floating, QMargins(), QRect() },
    };
    // The inset facing the centre is 2 plus the edge width of 5, which gives 7. For the top bar
    // the edge starts at 100 - 1 - 5 = 94 and is 200 - 2 = 198 long.
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.side));
        const CaptionFrame frame = CaptionFrameFor(row.side, QSize(200, 100), 5);
        EXPECT_EQ(frame.clientInsets, row.insets);
        EXPECT_EQ(frame.edge, row.edge);
    }
}

TEST(CaptionBarGeometry, ButtonsStackDownTheLeftCaption)
{
    for (DockSide side : { DockSide::Top, DockSide::Bottom }) {
        // Buttons are 12 high with a gap of 1, so they start 13 apart: 3, 16, 29, 42.
        const auto rects = CaptionButtonRects(side, 300);
        EXPECT_EQ(rects[Hide], QRect(2, 3, 12, 12));
        EXPECT_EQ(rects[DockFloat], QRect(2, 16, 12, 12));
        // Favourites sits directly below preferences.
        EXPECT_EQ(rects[Preferences], QRect(2, 29, 12, 12));
        EXPECT_EQ(rects[Favourites], QRect(2, 42, 12, 12));
    }
}

TEST(CaptionBarGeometry, ButtonsEndAtTheRightOfTheTopCaption)
{
    for (DockSide side : { DockSide::Left, DockSide::Right }) {
        // Positions count back from the right end in steps of 13: 200 - 18 = 182, then 169, 156
        // and 143.
        const auto rects = CaptionButtonRects(side, 200);
        EXPECT_EQ(rects[Preferences], QRect(169, 3, 12, 12));
        EXPECT_EQ(rects[Hide], QRect(182, 3, 12, 12));
        EXPECT_EQ(rects[DockFloat], QRect(156, 3, 12, 12));
        EXPECT_EQ(rects[Favourites], QRect(143, 3, 12, 12));
    }
    for (const QRect& rect : CaptionButtonRects(DockSide::Floating, 200))
        EXPECT_TRUE(rect.isNull());
}

TEST(CaptionBarGeometry, GripperBesideTheButtons)
{
    const QRect client(0, 0, 200, 300);
    // The gripper keeps 56 pixels free for the buttons. Here it runs from 4 to 140 and ends before
    // the leftmost button checked above, at 143; in the left caption it starts at 59, below the
    // last button, which ends at 54.
    const auto down = GripperRects(DockSide::Left, client, 4);
    EXPECT_EQ(down[0], QRect(4, 6, 200 - 4 - 4 - 56, 3));
    EXPECT_EQ(down[1], down[0].translated(0, 4));
    const auto left = GripperRects(DockSide::Top, client, 4);
    EXPECT_EQ(left[0], QRect(4, 3 + 56, 3, 300 - 3 - 1 - 59));
    EXPECT_EQ(left[1], left[0].translated(4, 0));
    EXPECT_TRUE(GripperRects(DockSide::Floating, client, 4)[0].isNull());
}

TEST(CaptionBarGeometry, EdgeDragsGrowAndShrinkWithinLimits)
{
    struct Row {
        const char* what;
        DockSide side;
        QPoint delta;
        QSize size;
    };
    // A drag changes the size across the docked side alone. For the top bar 150 - 500 is raised to
    // the minimum of 32; for the bottom bar 150 + 500 is cut to the maximum of 300.
    const QSize old(200, 150);
    const QSize minimum(32, 32);
    const QSize maximum(400, 300);
    const Row rows[] = {
        { "top edge down: taller", DockSide::Top, { 0, 40 }, { 200, 190 } },
        { "bottom edge down: shorter", DockSide::Bottom, { 0, 40 }, { 200, 110 } },
        { "left bar's edge right: wider", DockSide::Left, { 30, 0 }, { 230, 150 } },
        { "right bar's edge right: narrower", DockSide::Right, { 30, 0 }, { 170, 150 } },
        { "never below the minimum", DockSide::Top, { 0, -500 }, { 200, 32 } },
        { "never beyond the room left", DockSide::Bottom, { 0, -500 }, { 200, 300 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TrackedSize(row.side, old, row.delta, minimum, maximum), row.size);
    }
}

TEST(CaptionBarGeometry, TrackerFollowsTheEdge)
{
    // The tracker moves with the change in size, one pixel inside the edge. Growing by 30 puts it
    // at 100 + 30 + 1 = 131 for the top bar and at 100 - 30 + 1 = 71 for the bottom bar, whose
    // edge moves the other way.
    const QRect edge(10, 100, 200, 5);
    EXPECT_EQ(TrackerRect(DockSide::Top, edge, { 200, 100 }, { 200, 130 }), QRect(11, 131, 198, 3));
    EXPECT_EQ(TrackerRect(DockSide::Bottom, edge, { 200, 100 }, { 200, 130 }), QRect(11, 71, 198, 3));
    const QRect upright(100, 10, 5, 200);
    // A vertically docked bar's tracker stops 4 pixels higher.
    EXPECT_EQ(TrackerRect(DockSide::Left, upright, { 100, 200 }, { 120, 200 }), QRect(121, 11, 3, 194));
    EXPECT_EQ(TrackerRect(DockSide::Right, upright, { 100, 200 }, { 120, 200 }), QRect(81, 11, 3, 194));
}

TEST(CaptionBarGeometry, MaximumAndFixedLayout)
{
    // The bar's own size is added back to the room: 800 - 0 + 200 - 4 = 996 and 600 - 250 + 150 -
    // 4 = 496.
    EXPECT_EQ(MaxDockSize({ 800, 600 }, { 0, 250 }, { 200, 150 }), QSize(996, 496));
    // The length is the available one plus 4, and the breadth comes from the size for that
    // direction. With the first flag set, the length is 32767 whatever room there is.
    EXPECT_EQ(FixedLayout(false, true, 800, 500, { 10, 120 }, { 90, 10 }), QSize(804, 120));
    EXPECT_EQ(FixedLayout(false, false, 800, 500, { 10, 120 }, { 90, 10 }), QSize(90, 504));
    EXPECT_EQ(FixedLayout(true, true, 800, 500, { 10, 120 }, { 90, 10 }), QSize(32767, 120));
}

} // namespace caption_bar_geometry_test
