/*
 * Checks where CBitmapStatic puts its bitmap and which pixels it recolours for the enabled and
 * disabled states. The placement test needs no widget. The colour test reuses one control, and
 * each SetBitmap call replaces both of its pictures, so the steps depend on their order.
 */
#include "console/ui/CBitmapStatic.h"
#include "console/ui/NumberedResources.h"

#include <gtest/gtest.h>

namespace cbitmap_static_test {

using tw::ui::CBitmapStatic;

TEST(CBitmapStatic, PlacementTable)
{
    // Placement 6 gives x = 40 - 10 = 30 and y = (30 - 10) / 2 = 10. Codes 1 and 7 centre both
    // ways: (40 - 11) / 2 rounds down to 14, and (40 - 43) / 2 = -1.5 becomes -2, where plain
    // integer division would give -1.
    const QSize client(40, 30);
    const struct {
        int placement;
        QSize bitmap;
        QPoint at;
    } cases[] = {
        { 0, { 10, 10 }, { 0, 0 } },
        { 2, { 10, 10 }, { 30, 0 } },
        { 4, { 10, 10 }, { 0, 10 } },
        { 6, { 10, 10 }, { 30, 10 } },
        { 8, { 10, 10 }, { 0, 20 } },
        { 10, { 10, 10 }, { 30, 20 } },
        { 1, { 10, 10 }, { 15, 10 } },
        { 7, { 11, 11 }, { 14, 9 } },
        // Larger than the control: negative, halves towards minus infinity.
        { 1, { 43, 33 }, { -2, -2 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBitmapStatic::BitmapPosition(c.placement, client, c.bitmap), c.at) << c.placement;
}

TEST(CBitmapStatic, MapsTheChosenColourToTheBackgroundAndToWhiteWhenDisabled)
{
    // The tick is drawn on grey 192; its corner pixel is background.
    const QImage resource = QImage::fromData(tw::ui::LoadBitmapResource(tw::ui::IDB_TICK), "BMP");
    ASSERT_EQ(resource.pixel(0, 0), qRgb(192, 192, 192));

    CBitmapStatic control;
    control.SetBitmap(tw::ui::IDB_TICK, QColor(192, 192, 192));
    EXPECT_EQ(control.BitmapSize(), QSize(16, 16));
    EXPECT_EQ(control.Bitmap().pixel(0, 0), control.palette().color(QPalette::Window).rgb());
    EXPECT_EQ(control.DisabledBitmap().pixel(0, 0), qRgb(255, 255, 255));

    control.SetBitmap(tw::ui::IDB_TICK, std::nullopt);
    EXPECT_EQ(control.Bitmap().pixel(0, 0), resource.pixel(0, 0));
    EXPECT_EQ(control.DisabledBitmap().pixel(0, 0), resource.pixel(0, 0));

    // Disabled, the white background drops out of the embossed picture.
    control.SetBitmap(tw::ui::IDB_TICK, QColor(192, 192, 192));
    // Top-left placement and a control of the bitmap's 16 x 16 make pixel (0, 0) of the grab the
    // bitmap's own corner.
    control.SetPlacement(0);
    control.resize(16, 16);
    control.setEnabled(false);
    const QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), control.palette().color(QPalette::Window).rgb());

    // An unknown id drops the earlier bitmap instead of keeping it.
    control.SetBitmap(99999, QColor(192, 192, 192));
    EXPECT_EQ(control.BitmapSize(), QSize(0, 0));
    EXPECT_TRUE(control.Bitmap().isNull());
}

} // namespace cbitmap_static_test
