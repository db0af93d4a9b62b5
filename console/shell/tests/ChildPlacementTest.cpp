// The placement arithmetic of document windows, as a table.

#include "console/shell/ChildPlacement.h"

#include <gtest/gtest.h>

namespace tw::shell {
namespace child_placement_test {

TEST(ChildPlacementTest, FullSizeIsTheAreaLessTwoEdgesEachWay)
{
    EXPECT_EQ(FullSizeRect(QSize(800, 600), 2), QRect(0, 0, 796, 596));
    EXPECT_EQ(FullSizeRect(QSize(800, 600), 0), QRect(0, 0, 800, 600));
    EXPECT_FALSE(FullSizeRect(QSize(0, 600), 2));
    EXPECT_FALSE(FullSizeRect(QSize(800, 0), 2));
}

TEST(ChildPlacementTest, PlacesByCornerPercentAndCascade)
{
    struct Row {
        int corner;
        int widthPercent;
        int heightPercent;
        int cascade;
        QRect expected;
    };
    // Available 400 x 300 (404 x 304 less two edges of 2), caption 20.
    const Row rows[] = {
        { 0, 50, 50, 0, QRect(0, 0, 200, 150) },
        { 1, 50, 50, 0, QRect(200, 0, 200, 150) },
        { 2, 25, 100, 0, QRect(0, 0, 100, 300) },
        { 3, 50, 50, 0, QRect(200, 150, 200, 150) },
        // The lower-right quarter shifted by two caption heights.
        { 3, 50, 50, 2, QRect(240, 190, 200, 150) },
        { 0, 100, 100, 1, QRect(20, 20, 400, 300) },
        // -1 keeps the window's size.
        { 3, -1, 50, 0, QRect(280, 210, 120, 90) },
        { 0, 50, -1, 0, QRect(0, 0, 120, 90) },
        // Integer arithmetic.
        { 0, 33, 33, 0, QRect(0, 0, 132, 99) },
        // An unknown corner is the top left.
        { 7, 50, 50, 0, QRect(0, 0, 200, 150) },
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceChildRect(QSize(404, 304), 2, QSize(120, 90), row.corner, row.widthPercent, row.heightPercent,
                      row.cascade, 20),
            row.expected)
            << row.corner << " " << row.widthPercent << " " << row.heightPercent << " " << row.cascade;
    EXPECT_FALSE(PlaceChildRect(QSize(), 2, QSize(120, 90), 0, 50, 50, 0, 20));
}

TEST(ChildPlacementTest, FullScreenPutsTheClientOverTheWholeScreen)
{
    struct Row {
        QRect frame;
        QRect client;
        QRect expected;
    };
    const Row rows[] = {
        // Bars of 60 above and 40 below, frames of 4: the frame grows by
        // them and moves up and left by the client's offset.
        { QRect(100, 50, 800, 600), QRect(104, 110, 792, 500), QRect(-4, -60, 1032, 868) },
        // A frame already at the origin.
        { QRect(0, 0, 1024, 768), QRect(0, 30, 1024, 700), QRect(0, -30, 1024, 836) },
        // A client that already covers the screen keeps the frame as it is.
        { QRect(-4, -60, 1032, 868), QRect(0, 0, 1024, 768), QRect(-4, -60, 1032, 868) },
    };
    for (const Row& row : rows) {
        const QRect full = FullScreenRect(row.frame, row.client, QSize(1024, 768));
        EXPECT_EQ(full, row.expected) << row.frame.x() << "," << row.frame.y();
        // Where the client lands once the frame is there.
        EXPECT_EQ(row.client.translated(full.topLeft() - row.frame.topLeft()).topLeft(), QPoint(0, 0));
    }
}

} // namespace child_placement_test
} // namespace tw::shell
