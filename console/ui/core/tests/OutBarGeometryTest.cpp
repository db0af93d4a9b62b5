/*
 * Checks where a folder bar puts its folder buttons, items and arrows, and what a point on it
 * hits. An OutBarGeometry is built from the client rectangle, folder count, open folder,
 * small-view flag, first visible item and item sizes, and is then only queried. Expected
 * rectangles are left, top, right, bottom in pixels. The inside rectangle left between the folder
 * buttons is the base for the item positions, so a shift there moves the item, arrow and hit
 * expectations too.
 */
#include "console/ui/core/OutBarGeometry.h"

#include <gtest/gtest.h>

namespace out_bar_geometry_test {

using namespace tw::ui;

TEST(OutBarGeometry, FolderButtonsAndInsideFromFolderCountsAndHeights)
{
    // Folder buttons are 22 pixels tall. Those up to the open one stack from the top starting at
    // -1, the rest stack up from the bottom. With 5 folders, folder 0 open and height 300, folder
    // 1 has three buttons below it, so it ends at 300 - 66 = 234 and starts at 212.
    const struct {
        int count, open, height, folder;
        bool valid;
        int top, bottom, insideTop, insideBottom;
    } cases[] = {
        { 3, 1, 200, 0, true, -1, 21, 43, 178 }, { 3, 1, 200, 1, true, 21, 43, 43, 178 },
        { 3, 1, 200, 2, true, 178, 200, 43, 178 }, { 1, 0, 100, 0, true, -1, 21, 21, 100 },
        { 5, 0, 300, 1, true, 212, 234, 21, 212 }, { 5, 0, 300, 4, true, 278, 300, 21, 212 },
        { 5, 4, 300, 4, true, 87, 109, 109, 300 }, { 3, 1, 200, 3, false, 0, 0, 43, 178 },
        { 3, 1, 200, -1, false, 0, 0, 43, 178 },
        { 0, 0, 150, 0, false, 0, 0, 0, 150 }, // no folders: the inside is the client area
    };
    for (const auto& c : cases) {
        const OutBarGeometry geometry({ 0, 0, 120, c.height }, c.count, c.open, true, 0, {});
        OutBarRect rect;
        // An index outside the folders must return false; the rectangle is compared only when the
        // call succeeds.
        ASSERT_EQ(geometry.FolderRect(c.folder, rect), c.valid) << c.count << " " << c.folder;
        if (c.valid) {
            EXPECT_EQ(rect, (OutBarRect { 0, c.top, 120, c.bottom })) << c.count << " " << c.folder;
        }
        EXPECT_EQ(geometry.InsideRect(), (OutBarRect { 0, c.insideTop, 120, c.insideBottom })) << c.count;
    }
}

TEST(OutBarGeometry, SmallViewItemsScrollByTheFirstVisibleItem)
{
    // A row is 16 high with 10 pixels of spacing, so tops advance by 26. The first sits 5 below
    // the inside top of 21.
    const QList<OutBarItemSize> items(10, { QSize(16, 16), QSize(40, 13) });
    const OutBarGeometry top({ 0, 0, 120, 200 }, 1, 0, true, 0, items);
    EXPECT_EQ(top.WholeSize(0), QSize(62, 16));
    // Only the left edge moves by the margin: 5 pixels narrower than the item.
    EXPECT_EQ(top.ItemRect(0), (OutBarRect { 5, 26, 62, 42 }));
    EXPECT_EQ(top.ItemRect(1), (OutBarRect { 5, 52, 62, 68 }));
    EXPECT_EQ(top.IconRect(0), (OutBarRect { 7, 26, 23, 42 }));
    // Item 6 ends at 198, item 7 at 224: past the inside bottom of 200.
    EXPECT_EQ(top.VisibleRange(), std::make_pair(0, 6));

    // With first visible item 1, that item takes the place item 0 had, and the range still covers
    // seven items.
    const OutBarGeometry scrolled({ 0, 0, 120, 200 }, 1, 0, true, 1, items);
    EXPECT_EQ(scrolled.ItemRect(1), (OutBarRect { 5, 26, 62, 42 }));
    EXPECT_EQ(scrolled.VisibleRange(), std::make_pair(1, 7));

    const OutBarGeometry few({ 0, 0, 120, 200 }, 1, 0, true, 0, items.mid(0, 5));
    EXPECT_EQ(few.VisibleRange(), std::make_pair(0, 4));
    // Without items the last index is one below the first, so a loop from first to last runs zero
    // times.
    const OutBarGeometry none({ 0, 0, 120, 200 }, 1, 0, true, 0, {});
    EXPECT_EQ(none.VisibleRange(), std::make_pair(0, -1));
}

TEST(OutBarGeometry, LargeViewCentresImageAndLabel)
{
    // In 120 pixels the 32 wide image starts at (120 - 32) / 2 = 44 and the 50 wide label at 35.
    // The item itself takes the full width, and 8 pixels separate it from the next.
    const QList<OutBarItemSize> items(3, { QSize(32, 32), QSize(50, 26) });
    const OutBarGeometry geometry({ 0, 0, 120, 300 }, 1, 0, false, 0, items);
    EXPECT_EQ(geometry.WholeSize(0), QSize(50, 69));
    EXPECT_EQ(geometry.ItemRect(0), (OutBarRect { 0, 26, 120, 95 }));
    EXPECT_EQ(geometry.IconRect(0), (OutBarRect { 44, 26, 76, 59 }));
    EXPECT_EQ(geometry.LabelRect(0), (OutBarRect { 35, 62, 85, 88 }));
    EXPECT_EQ(geometry.IconRect(1).top, 26 + 69 + 8);
}

TEST(OutBarGeometry, HitTestTakesArrowsThenFoldersThenItems)
{
    // The inside runs from 43 to 178. Both arrows keep 5 pixels from its top or bottom and from
    // the right edge.
    const QList<OutBarItemSize> items(20, { QSize(16, 16), QSize(40, 13) });
    const OutBarGeometry geometry({ 0, 0, 120, 200 }, 3, 1, true, 0, items);
    const OutBarRect up = geometry.UpArrowRect(16);
    const OutBarRect down = geometry.DownArrowRect(16);
    EXPECT_EQ(up, (OutBarRect { 99, 48, 115, 64 }));
    EXPECT_EQ(down, (OutBarRect { 99, 157, 115, 173 }));
    const struct {
        QPoint point;
        bool arrows;
        OutBarGeometry::Hit hit;
        int index;
    } cases[] = {
        { QPoint(100, 50), true, OutBarGeometry::HitUpArrow, -1 },
        { QPoint(100, 160), true, OutBarGeometry::HitDownArrow, -1 },
        { QPoint(100, 160), false, OutBarGeometry::HitNone, -1 }, // arrow not shown
        { QPoint(10, 0), true, OutBarGeometry::HitFolder, 0 }, { QPoint(10, 30), true, OutBarGeometry::HitFolder, 1 },
        { QPoint(10, 190), true, OutBarGeometry::HitFolder, 2 },
        { QPoint(10, 50), true, OutBarGeometry::HitItem, 0 }, // item 0 spans rows 48 to 64
        { QPoint(10, 76), true, OutBarGeometry::HitItem, 1 },
        { QPoint(10, 70), true, OutBarGeometry::HitNone, -1 }, // the spacing between items
        { QPoint(90, 50), true, OutBarGeometry::HitNone, -1 }, // right of the item
    };
    for (const auto& c : cases) {
        // The index must still be -1 after an arrow or a miss; only folder and item hits give a
        // number. A null arrow pointer means that arrow is not shown.
        int index = -1;
        EXPECT_EQ(geometry.HitTest(c.point, index, c.arrows ? &up : nullptr, c.arrows ? &down : nullptr), c.hit)
            << c.point.x() << "," << c.point.y();
        EXPECT_EQ(index, c.index) << c.point.x() << "," << c.point.y();
    }
}

TEST(OutBarGeometry, EmptyBarHitsNothing)
{
    const OutBarGeometry geometry({ 0, 0, 120, 200 }, 0, 0, true, 0, {});
    for (const QPoint point : { QPoint(0, 0), QPoint(60, 100), QPoint(119, 199) }) {
        int index = -1;
        EXPECT_EQ(geometry.HitTest(point, index, nullptr, nullptr), OutBarGeometry::HitNone);
    }
}

} // namespace out_bar_geometry_test
