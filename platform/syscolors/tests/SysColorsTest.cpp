#include "platform/syscolors/SysColors.h"

#include <gtest/gtest.h>

using namespace tw::syscolors;

TEST(SysColors, ClassicButtonColours)
{
    EXPECT_EQ(sysColor(BtnFace), (Rgb{212, 208, 200}));
    EXPECT_EQ(sysColor(BtnShadow), (Rgb{128, 128, 128}));
    EXPECT_EQ(sysColor(BtnHighlight), (Rgb{255, 255, 255}));
    EXPECT_EQ(sysColor(WindowText), (Rgb{0, 0, 0}));
}

TEST(SysColors, UnknownIndicesAnswerBlackAndZero)
{
    for (int index : {-1, 25, 31, 1000})
        EXPECT_EQ(sysColor(index), Rgb{}) << index;
    EXPECT_EQ(systemMetric(0), 0);
    EXPECT_EQ(systemMetric(-5), 0);
}

TEST(SysColors, ClassicMetrics)
{
    EXPECT_EQ(systemMetric(CxHScroll), 16);
    EXPECT_EQ(systemMetric(CyVScroll), 16);
    EXPECT_EQ(systemMetric(CxFrame), 4);
    EXPECT_EQ(systemMetric(CyFrame), 4);
}
