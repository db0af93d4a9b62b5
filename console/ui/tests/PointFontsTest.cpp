/*
 * Reads back the properties of the fonts the helpers build: pixel size for a given resolution,
 * style flags, and the families of the title and text fonts. Nothing is drawn, and families()
 * reports what was requested, so Arial need not be installed.
 */
#include "console/ui/PointFonts.h"

#include "console/ui/CFontHelper.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tw::ui {
namespace point_fonts_test {

TEST(PointFonts, SizesFollowTheGivenResolution)
{
    const struct {
        // Pixels are points * dpi / 72, rounded: 12 * 120 / 72 = 20, and 8 * 96 / 72 = 10.67 gives
        // 11, where cutting off the fraction would give 10.
        int points, dpi, pixels;
    } cases[] = { { 12, 96, 16 }, { 18, 96, 24 }, { 12, 120, 20 }, { 8, 96, 11 } };
    for (const auto& c : cases) {
        const QFont font = CreatePointFont(QStringLiteral("Arial"), c.points, false, false, false, false, c.dpi);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.points << " pt at " << c.dpi;
    }
}

TEST(PointFonts, FlagsAndFourArgumentCalls)
{
    // The arguments left out fall back to their defaults; strike-out and underline must then be
    // off.
    const QFont bold = CreatePointFont(QStringLiteral("Arial"), 10, true, true);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_TRUE(bold.italic());
    EXPECT_FALSE(bold.strikeOut());
    EXPECT_FALSE(bold.underline());
    EXPECT_EQ(bold.families(), QStringList { QStringLiteral("Arial") });
    const QFont marked = CreatePointFont(QStringLiteral("Arial"), 10, false, false, true, true, 96);
    EXPECT_EQ(marked.weight(), QFont::Normal);
    EXPECT_TRUE(marked.strikeOut());
    EXPECT_TRUE(marked.underline());
}

TEST(PointFonts, TitleAndTextFonts)
{
    const QFont text = CreateTextFont(96);
    EXPECT_EQ(text.families(), QStringList { QStringLiteral("MS Sans Serif") });
    EXPECT_EQ(text.pixelSize(), 16);
    const QFont title = CreateTitleFont(96);
    // The result depends on the machine's fonts: with MS Serif the title is 24 pixels high,
    // without it the title takes the family and the 16 pixels of the text font.
    if (CFontHelper::IsFontInstalled(QStringLiteral("MS Serif"))) {
        EXPECT_EQ(title.families(), QStringList { QStringLiteral("MS Serif") });
        EXPECT_EQ(title.pixelSize(), 24);
    } else {
        EXPECT_EQ(title.families(), QStringList { QStringLiteral("MS Sans Serif") });
        EXPECT_EQ(title.pixelSize(), 16);
    }
}

} // namespace point_fonts_test
} // namespace tw::ui
