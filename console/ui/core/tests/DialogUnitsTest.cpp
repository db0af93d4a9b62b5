#include "console/ui/core/DialogUnits.h"

#include <gtest/gtest.h>

namespace tw::ui {
namespace dialog_units_test {

TEST(DialogUnitsTest, FourUnitsAcrossAreSixPixelsAndEightDownAreThirteen)
{
    struct Case {
        int units;
        int x;
        int y;
    };
    // Rounded to the nearest pixel, halves away from zero:
    // 1 -> 1.5 and 1.625, 3 -> 4.5 and 4.875, 14 -> 21 and 22.75.
    const Case cases[] = { { 0, 0, 0 }, { 1, 2, 2 }, { 2, 3, 3 }, { 3, 5, 5 }, { 4, 6, 7 }, { 8, 12, 13 },
        { 14, 21, 23 }, { 50, 75, 81 }, { 224, 336, 364 }, { -1, -2, -2 }, { -3, -5, -5 } };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnits::x(c.units), c.x) << c.units;
        EXPECT_EQ(DialogUnits::y(c.units), c.y) << c.units;
    }
}

TEST(DialogUnitsTest, RectanglesScaleTheirEdgesSoNeighboursStayApart)
{
    // A button 50 x 14 units is the familiar 75 x 23 pixels.
    EXPECT_EQ(DialogUnits::rect(QRect(0, 0, 50, 14)), QRect(0, 0, 75, 23));
    // OK at (4, 106) and Cancel at (56, 106), each 50 x 14: the edges are
    // scaled, so the two-unit gap between them stays three pixels.
    const QRect ok = DialogUnits::rect(QRect(4, 106, 50, 14));
    const QRect cancel = DialogUnits::rect(QRect(56, 106, 50, 14));
    EXPECT_EQ(ok, QRect(6, 172, 75, 23));
    EXPECT_EQ(cancel, QRect(84, 172, 75, 23));
    EXPECT_EQ(cancel.left() - (ok.left() + ok.width()), 3);
    // (1, 1) 1 x 1: the far edges at 3 and 3.25 pixels round to 3.
    EXPECT_EQ(DialogUnits::rect(QRect(1, 1, 1, 1)), QRect(2, 2, 1, 1));
    EXPECT_EQ(DialogUnits::size(QSize(224, 124)), QSize(336, 202));
}

} // namespace dialog_units_test
} // namespace tw::ui
