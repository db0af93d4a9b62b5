/*
 * Checks that a LOGFONT built from thirteen unsigned numbers gives the same numbers and text back.
 */
#include "console/core/LOGFONT.h"

#include <gtest/gtest.h>

namespace tw {
namespace logfont_test {

TEST(LOGFONTTest, TheThirteenNumbersRoundTripInFileOrder)
{
    // Negative fields are stored as their 32-bit two's complement: 0xFFFFFFF3 is 2^32 - 13 and
    // reads as -13, 0xFFFFFC7C reads as -900.
    const LOGFONT::Numbers13 numbers { 0xFFFFFFF3u, 7, 900, 0xFFFFFC7Cu, 700, 1, 0, 1, 255, 3, 2, 5, 0x31 };
    LOGFONT font = LOGFONT::FromNumbers(numbers);
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfOrientation, -900);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, 255);
    EXPECT_EQ(font.lfPitchAndFamily, 0x31);
    EXPECT_TRUE(font.lfFaceName.isEmpty());
    EXPECT_EQ(font.Numbers(), numbers);
    EXPECT_EQ(font.NumbersText(), QStringLiteral("4294967283 7 900 4294966396 700 1 0 1 255 3 2 5 49 "));

    // A byte takes the low 8 bits of its number.
    LOGFONT::Numbers13 wide {};
    wide[5] = 0x1FF;
    EXPECT_EQ(LOGFONT::FromNumbers(wide).lfItalic, 0xFF);
}

} // namespace logfont_test
} // namespace tw
