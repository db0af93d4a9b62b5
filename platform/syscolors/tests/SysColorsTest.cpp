#include "platform/syscolors/SysColors.h"

#include <gtest/gtest.h>

using namespace tw::syscolors;

// What the console draws with the table: 3D edges (light and highlight over
// the face, shadow and dark shadow under it), the face dithered with the
// highlight, embossed images in highlight and shadow, and a size grip of
// scroll-bar size. Each must come out visible, on every machine alike.
TEST(SysColors, TheConsolesEdgesShowAndItsSizeGripIsSquare)
{
    const auto brightness = [](int index) {
        const Rgb rgb = sysColor(index);
        return rgb.red + rgb.green + rgb.blue;
    };
    EXPECT_GT(brightness(BtnHighlight), brightness(Light3D));
    EXPECT_GE(brightness(Light3D), brightness(BtnFace));
    EXPECT_GT(brightness(BtnFace), brightness(BtnShadow));
    EXPECT_GT(brightness(BtnShadow), brightness(DkShadow3D));

    EXPECT_GT(systemMetric(CxHScroll), 0);
    EXPECT_EQ(systemMetric(CyVScroll), systemMetric(CxHScroll));
}

TEST(SysColors, UnknownIndicesAnswerBlackAndZero)
{
    for (int index : { -1, 25, 31, 1000 })
        EXPECT_EQ(sysColor(index), Rgb {}) << index;
    EXPECT_EQ(systemMetric(0), 0);
    EXPECT_EQ(systemMetric(-5), 0);
}
