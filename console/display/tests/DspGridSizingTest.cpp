// The arithmetic of a display grid's appearance, sizing and geometry keys.

#include "console/display/DspGridSizing.h"

#include "console/core/TitleKey.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/settings/CPrefs.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_grid_sizing_test {

// The width to fill is the client width less one pixel, and each column's share of the difference
// is rounded down, not toward zero. For 1003 into 1000, -3 over 4 columns gives -1, where plain
// C++ division would give 0; the last column then takes back the pixel that was cut too much.
TEST(DspGridSizingTest, FitToWindowSpreadsTheDifferenceOverTheColumns)
{
    const struct {
        std::vector<int> widths;
        int client;
        std::vector<int> fitted;
    } cases[] = {
        { { 250, 250, 250, 250 }, 1203, { 300, 300, 300, 302 } }, // 1000 into 1202: 50 each, 2 more last
        { { 250, 250, 250, 253 }, 1001, { 249, 249, 249, 253 } }, // 1003 into 1000: 1 less each, 1 back last
        { { 100, 100 }, 201, { 100, 100 } }, // already fitting
        { { 300, 300 }, 49, { 300, 300 } }, // below 50 pixels nothing changes
        { { 40, 40, 40 }, 123, { 40, 40, 42 } }, // delta 0: only the last column takes the rest
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitWidthsToWindow(c.widths, c.client), c.fitted) << c.client;
}

TEST(DspGridSizingTest, PicturesDragsTintsAndKeys)
{
    EXPECT_EQ(PictureCellBitmap(u"#BMP(12)"), 12u);
    // A missing closing bracket does not matter, and the number is still read.
    EXPECT_EQ(PictureCellBitmap(u"#BMP(193"), 193u);
    // Once the prefix matches, the cell counts as a picture, so unreadable digits give bitmap 0
    // and not nullopt.
    EXPECT_EQ(PictureCellBitmap(u"#BMP(x)"), 0u);
    EXPECT_EQ(PictureCellBitmap(u"BMP(12)"), std::nullopt);
    // The prefix is case-sensitive; other text is no picture cell at all.
    EXPECT_EQ(PictureCellBitmap(u"#bmp(12)"), std::nullopt);
    // A height of 5 is raised to 10, while 25 is kept as dragged.
    EXPECT_EQ(DraggedRowHeight(5), 10);
    EXPECT_EQ(DraggedRowHeight(25), 25);
    // (0xC0 + 6 * 0xFF) / 7 = 246, (0xF0 + 6 * 0xFF) / 7 = 252
    EXPECT_EQ(BarTint(0xF0C0C0, 0xFFFFFF), 0xFCF6F6);
    // For display type 2 the second number is the hash of the title, so each title can keep its
    // own geometry.
    EXPECT_EQ(ListGeometryKey(2, QStringLiteral("Disks")),
        QString::asprintf("List Display Geometry 00000002 %08X", ui::TitleKey(u"Disks")));
    EXPECT_NE(ListGeometryKey(2, QStringLiteral("Disks")), ListGeometryKey(2, QStringLiteral("Tapes")));
    EXPECT_EQ(ListGeometryKey(1, QStringLiteral("anything")), QStringLiteral("List Display Geometry 00000001 00000000"))
        << "built-in displays of one type share one geometry";
    EXPECT_EQ(TreeGeometryKey(2, QString()), QStringLiteral("Tree Display Geometry 00000002 00000000"));
}

TEST(DspGridSizingTest, TheAppearanceComesFromTheDefinitionThePreferencesOrTheDefaults)
{
    settings::CPrefs prefs;
    // kListDisplayCustom is left at its default here, and the checks below need that default to be
    // on.
    prefs.SetValue(settings::kListDisplayCustomBack, 0x123456);
    prefs.SetValue(settings::kListDisplayCustomExtraHeight, 7);
    EXPECT_EQ(ChooseDspAppearance(nullptr, prefs).background, 0x123456);
    EXPECT_EQ(ChooseDspAppearance(nullptr, prefs).extraHeight, 7);

    customdisplay::CCusDspDef own;
    own.SetCustomAppearance(1);
    own.SetBackgroundColour(0x00FF00);
    own.SetExtraRowHeight(1);
    EXPECT_EQ(ChooseDspAppearance(&own, prefs).background, 0x00FF00) << "its own appearance ignores the preferences";
    EXPECT_EQ(ChooseDspAppearance(&own, prefs).extraHeight, 1);
    // A definition without its own appearance falls back to the preferences, just as a null one
    // does.
    customdisplay::CCusDspDef plain;
    EXPECT_EQ(ChooseDspAppearance(&plain, prefs).background, 0x123456);

    // This comes last because the checks above need the preferences on. The custom colour 0x123456
    // is still stored, so the result shows that the switch decides, not a missing value.
    prefs.SetValue(settings::kListDisplayCustom, 0);
    const DspAppearance defaults = ChooseDspAppearance(&plain, prefs);
    EXPECT_EQ(defaults.background, 0xF0C0C0) << "the preferences are off: the built-in values";
    EXPECT_EQ(defaults.extraHeight, 4);
    EXPECT_EQ(defaults.font.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(defaults.font.lfHeight, 13);
}

} // namespace dsp_grid_sizing_test
} // namespace tw::display
