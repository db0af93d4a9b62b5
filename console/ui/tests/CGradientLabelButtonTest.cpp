/*
 * Paints gradient labels off screen through grab() and compares corner and edge pixels with exact
 * colours. The gradient appears once the label has a text; a label without one shows the button
 * face. The tests that look at the gradient therefore set a text before they grab.
 */
#include "console/ui/CGradientLabelButton.h"

#include "console/ui/KitColors.h"
#include "console/ui/SysColor.h"

#include <gtest/gtest.h>

namespace c_gradient_label_button_test {

using namespace tw::ui;

TEST(CGradientLabelButton, GradientEndsAreTruncatedColumns)
{
    CGradientLabelButton label;
    label.setText(QStringLiteral("A"));
    // At 128 columns red gains one and green loses one per column, so column 127 reaches 127 and
    // 1, one step short of the full change of 128.
    label.resize(128, 24);
    const QImage image = label.grab().toImage();
    for (const int y : { 0, 23 }) {
        EXPECT_EQ(image.pixelColor(0, y), QColor(0, 128, 128));
        EXPECT_EQ(image.pixelColor(1, y), QColor(1, 127, 128));
        EXPECT_EQ(image.pixelColor(127, y), QColor(127, 1, 128));
    }
}

TEST(CGradientLabelButton, WithoutTextThePlainFaceShows)
{
    CGradientLabelButton label;
    label.resize(40, 10);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), SysColor(tw::syscolors::BtnFace));
    EXPECT_EQ(image.pixelColor(39, 9), SysColor(tw::syscolors::BtnFace));
}

TEST(CGradientLabelButton, DefaultColoursComeFromTheKit)
{
    CGradientLabelButton label;
    label.UseDefaultColors(ClassicKitColors());
    EXPECT_EQ(label.GetStartColor(), SysColor(tw::syscolors::BtnShadow));
    EXPECT_EQ(label.GetEndColor(), SysColor(tw::syscolors::BtnShadow));
    EXPECT_EQ(label.GetTextColor(), SysColor(tw::syscolors::Window));
    label.setText(QStringLiteral("W"));
    label.resize(60, 20);
    EXPECT_EQ(label.grab().toImage().pixelColor(59, 0), SysColor(tw::syscolors::BtnShadow));
}

} // namespace c_gradient_label_button_test
