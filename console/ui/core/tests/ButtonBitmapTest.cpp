/*
 * Checks how LoadButtonBitmap recolours a bitmap through its colour table. Without a mapped
 * colour, four standard colours turn into the system's button colours; with one, just that colour
 * turns into the button face. The files come from BmpFile, and the last test covers what is
 * refused.
 */
#include "console/ui/core/ButtonBitmap.h"
#include "console/ui/core/tests/BmpFile.h"

#include <gtest/gtest.h>

namespace button_bitmap_test {

using namespace tw::ui;
using tw::syscolors::Rgb;
using tw::syscolors::sysColor;

// A 2 x 1 bitmap of 4 bits per pixel over a table of the standard colours
// and one other.
QByteArray StandardColours(int tableEntries = 0)
{
    // The byte 0x12 holds two pixels, with indices 1 and 2. Five colours are given; by default the
    // table is padded to 16 entries.
    return test::BmpFile(
        2, 1, 4, [](int) { return test::Bytes({ 0x12 }); }, { 0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0xFF00FF },
        tableEntries);
}

TEST(ButtonBitmap, StandardColoursBecomeButtonColours)
{
    const auto image = LoadButtonBitmap(StandardColours(), std::nullopt);
    ASSERT_TRUE(image.isOk());
    ASSERT_EQ(image->colours.size(), 16);
    EXPECT_EQ(image->colours[0], sysColor(tw::syscolors::BtnText));
    EXPECT_EQ(image->colours[1], sysColor(tw::syscolors::BtnShadow));
    EXPECT_EQ(image->colours[2], sysColor(tw::syscolors::BtnFace));
    EXPECT_EQ(image->colours[3], sysColor(tw::syscolors::BtnHighlight));
    EXPECT_EQ(image->colours[4], (Rgb { 255, 0, 255 }));
    // The pixel byte is unchanged: recolouring touches the table, not the indices.
    EXPECT_EQ(image->scanLine(0)[0], 0x12);
}

TEST(ButtonBitmap, AMappedColourBecomesTheFaceAlone)
{
    const auto image = LoadButtonBitmap(StandardColours(), Rgb { 255, 0, 255 });
    ASSERT_TRUE(image.isOk());
    EXPECT_EQ(image->colours[4], sysColor(tw::syscolors::BtnFace));
    EXPECT_EQ(image->colours[2], (Rgb { 192, 192, 192 }));
    EXPECT_EQ(image->colours[0], (Rgb { 0, 0, 0 }));
}

TEST(ButtonBitmap, RefusesDeepBitmapsAndShortTables)
{
    EXPECT_FALSE(LoadButtonBitmap(test::BmpFile(1, 1, 24, [](int) { return QByteArray(3, '\0'); }), std::nullopt));
    // A file that records 5 colours used is refused, as 4 bits per pixel can address 16 entries.
    // Recording all 16 is accepted.
    EXPECT_FALSE(LoadButtonBitmap(StandardColours(5), std::nullopt));
    EXPECT_TRUE(LoadButtonBitmap(StandardColours(16), std::nullopt));
}

} // namespace button_bitmap_test
