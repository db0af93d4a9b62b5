/*
 * Checks two helpers of a folder bar: the colours, either derived from a base colour or resolved
 * from stored preferences, and the order of the folders, returned as indexes into the list of
 * names.
 */
#include "console/ui/core/OutBarColours.h"
#include "console/ui/core/OutBarFolderOrder.h"

#include <gtest/gtest.h>

namespace out_bar_colours_test {

using namespace tw::ui;
using tw::syscolors::Rgb;

TEST(OutBarColours, ChildFolderFillIsFourFifthsWhite)
{
    // One part of the colour is mixed with four parts of 255: (192 + 4 * 255) / 5 = 242.4, cut to
    // 242.
    EXPECT_EQ(ChildFolderFill({ 192, 192, 192 }), (Rgb { 242, 242, 242 }));
    EXPECT_EQ(ChildFolderFill({ 0, 5, 255 }), (Rgb { 204, 205, 255 }));
}

TEST(OutBarColours, ChooserPreferencesGiveBackgroundAndText)
{
    const Rgb workspace = tw::syscolors::sysColor(tw::syscolors::AppWorkspace);
    const Rgb window = tw::syscolors::sysColor(tw::syscolors::Window);
    // Stored colours hold red in the lowest byte, then green, then blue: 0x0000FF is red and
    // 0x3C00 is green 0x3C. The system colours replace both when defaults are asked for or when
    // the two match, where bits above the low 24 don't count.
    const struct {
        bool defaults;
        std::uint32_t background, foreground;
        Rgb expectedBackground, expectedText;
    } cases[] = {
        { true, 0x3C00, 0xFFFFFF, workspace, window }, { false, 0x3C00, 0xFFFFFF, { 0, 0x3C, 0 }, { 255, 255, 255 } },
        { false, 0x0000FF, 0xFF0000, { 255, 0, 0 }, { 0, 0, 255 } },
        { false, 0x123456, 0x123456, workspace, window }, // equal: unreadable
        { false, 0x01123456, 0x02123456, workspace, window }, // equal in their low 24 bits
    };
    for (const auto& c : cases) {
        const ChooserColours colours = ResolveChooserColours({ c.defaults, c.background, c.foreground, false, false });
        EXPECT_EQ(colours.background, c.expectedBackground) << c.background;
        EXPECT_EQ(colours.text, c.expectedText) << c.foreground;
    }
}

TEST(OutBarFolderOrder, SortsByNameWithThePinnedNameFirst)
{
    const QList<QString> names { QStringLiteral("Displays"), QStringLiteral("Alarms"),
        QStringLiteral("Getting Started"), QStringLiteral("alarms"), QStringLiteral("Tasks") };
    // Case counts, so "alarms" (3) comes after "Tasks" (4), while "Alarms" (1) leads the names
    // that are not pinned.
    EXPECT_EQ(SortedFolderOrder(names, QStringLiteral("Getting Started")), (QList<int> { 2, 1, 0, 4, 3 }));
    EXPECT_EQ(SortedFolderOrder(names, QString()), (QList<int> { 1, 0, 2, 4, 3 }));
    // A null name sorts as an empty one; two pinned names keep their order.
    const QList<QString> odd { QStringLiteral("Zed"), QString(), QStringLiteral("Zed"), QStringLiteral("A") };
    // Both "Zed" (0 and 2) come first, then the null name (1), then "A" (3).
    EXPECT_EQ(SortedFolderOrder(odd, QStringLiteral("Zed")), (QList<int> { 0, 2, 1, 3 }));
    EXPECT_TRUE(SortedFolderOrder({}, QString()).isEmpty());
}

} // namespace out_bar_colours_test
