/*
 * Checks how toolbar buttons are measured, wrapped into rows and sized, first for the button
 * layout alone and then for the bar around it. ToolbarLayout gets button sizes from a callback and
 * records row breaks as TBSTATE_WRAP in the buttons themselves, so sizing changes the vector
 * passed in. ToolbarBarLayout adds insets, gripper and docking rules on top of it. Tests that go
 * on comparing work on copies for that reason.
 */
#include "console/ui/core/ToolbarLayout.h"
#include "console/ui/core/ToolbarBarLayout.h"

#include <gtest/gtest.h>

namespace toolbar_layout_test {

using namespace tw::ui;

ToolbarButton button(int command)
{
    return { 0, command, TBSTATE_ENABLED, 0 };
}

ToolbarButton separator(int width = 8, int command = 0)
{
    // For a separator the first field holds its width instead of an image index. A nonzero command
    // marks a place reserved for a control.
    return { width, command, TBSTATE_ENABLED, TBSTYLE_SEP };
}

// Buttons report 23 x 22; a separator its width x 22.
ToolbarSize reported(const ToolbarButton& b)
{
    return b.isSeparator() ? ToolbarSize { b.bitmap, 22 } : ToolbarSize { 23, 22 };
}

std::vector<int> wrapped(const std::vector<ToolbarButton>& buttons)
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].isWrapped())
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

class ToolbarLayoutTest : public ::testing::Test {
protected:
    ToolbarLayout layout { 600, reported };
    // B B | B B
    std::vector<ToolbarButton> twoGroups { button(1), button(2), separator(), button(3), button(4) };
};

TEST(ToolbarLayoutVersions, WrappedSeparatorMeasuresByLibraryVersion)
{
    struct Case {
        int version;
        ToolbarSize size;
    };
    const Case cases[] = { { 400, { 0, 19 } }, { 470, { 0, 19 } }, { 471, { 0, 22 } }, { 472, { 0, 8 } },
        { 581, { 0, 8 } }, { 600, { 0, 8 } } };
    for (const Case& c : cases) {
        ToolbarLayout layout(c.version, reported);
        // The three entries are a wrapped separator, a wrapped button and an unwrapped separator.
        // Only the first may change with the version; a wrapped one loses its width and its height
        // becomes the distance between rows.
        std::vector<ToolbarButton> buttons { separator(), button(1), separator() };
        buttons[0].state |= TBSTATE_WRAP;
        buttons[1].state |= TBSTATE_WRAP;
        EXPECT_EQ(layout.GetActualButtonSize(buttons, 0), c.size) << c.version;
        EXPECT_EQ(layout.GetActualButtonSize(buttons, 1), (ToolbarSize { 23, 22 })) << c.version;
        EXPECT_EQ(layout.GetActualButtonSize(buttons, 2), (ToolbarSize { 8, 22 })) << c.version;
    }
}

TEST_F(ToolbarLayoutTest, OneRowSkipsHiddenButtons)
{
    twoGroups[1].state |= TBSTATE_HIDDEN;
    EXPECT_EQ(layout.CalcButtonsSize(twoGroups), (ToolbarSize { 23 + 8 + 23 + 23, 22 }));
    const auto rects = layout.ItemRects(twoGroups);
    // A hidden button gets an empty rectangle but keeps its index, and the next ones close up:
    // button 3 starts at 23 + 8 = 31.
    EXPECT_EQ(rects[1], ToolbarRect {});
    EXPECT_EQ(rects[3], (ToolbarRect { 31, 0, 23, 22 }));
}

TEST_F(ToolbarLayoutTest, WrapPrefersTheRowsSeparator)
{
    // The third button would end at 77, past 60. The break goes to the separator at index 2,
    // although the button before it could also carry it.
    EXPECT_EQ(layout.WrapButtons(twoGroups, 60), 2);
    EXPECT_EQ(wrapped(twoGroups), std::vector<int> { 2 });
    const auto rects = layout.ItemRects(twoGroups);
    EXPECT_EQ(rects[2], (ToolbarRect { 46, 0, 0, 8 }));
    // The second row starts below the first row and the separator's height.
    EXPECT_EQ(rects[3], (ToolbarRect { 0, 30, 23, 22 }));
    // Two rows of 22 plus the wrapped separator's 8 make 52, and the wider row gives 46.
    EXPECT_EQ(layout.CalcButtonsSize(twoGroups), (ToolbarSize { 46, 52 }));
}

TEST_F(ToolbarLayoutTest, WrapPoints)
{
    struct Case {
        const char* name;
        std::vector<ToolbarButton> buttons;
        int width;
        int rows;
        std::vector<int> wraps;
    };
    // In the placed control case the row reaches 23 + 40 = 63 and the next button would end at 86,
    // past 70. The control may not carry the break, so it falls on button 0 and the control starts
    // the second row.
    const Case cases[] = {
        { "no separator: the button before", { button(1), button(2), button(3) }, 50, 2, { 1 } },
        { "placed control never wraps", { button(1), separator(40, 99), button(2) }, 70, 2, { 0 } },
        { "hidden separator is no wrap point", { button(1), { 8, 0, TBSTATE_HIDDEN, TBSTYLE_SEP }, button(2) }, 30, 2,
            { 0 } },
        { "a button wider than the width stays", { button(1) }, 10, 1, {} },
        { "everything fits", { button(1), separator(), button(2) }, 32767, 1, {} },
    };
    for (const Case& c : cases) {
        // The cases are const and wrapping writes to the buttons, so a copy is laid out.
        auto buttons = c.buttons;
        EXPECT_EQ(layout.WrapButtons(buttons, c.width), c.rows) << c.name;
        EXPECT_EQ(wrapped(buttons), c.wraps) << c.name;
    }
}

TEST_F(ToolbarLayoutTest, WrapClearsEarlierWraps)
{
    // The wrap flags stay in the vector between calls, so a second pass has to start by dropping
    // them. Otherwise a widened bar would keep its old rows.
    layout.WrapButtons(twoGroups, 0);
    EXPECT_EQ(layout.WrapButtons(twoGroups, 32767), 1);
    EXPECT_TRUE(wrapped(twoGroups).empty());
}

TEST_F(ToolbarLayoutTest, HorizontalSizingFindsTheNarrowestWidthWithTheSameRows)
{
    layout.SizeButtons(twoGroups, 60, false);
    EXPECT_EQ(wrapped(twoGroups), std::vector<int> { 2 });
    // A width of 60 allows two rows, and 46 is the narrowest that still gives two.
    EXPECT_EQ(layout.CalcButtonsSize(twoGroups), (ToolbarSize { 46, 52 }));
}

TEST_F(ToolbarLayoutTest, VerticalSizingMeetsTheHeight)
{
    std::vector<ToolbarButton> three { button(1), button(2), button(3) };
    // One row would be 22 tall and a single column 66. Two rows of 22 meet the height of 44
    // exactly, with two buttons in the first.
    layout.SizeButtons(three, 44, true);
    EXPECT_EQ(wrapped(three), std::vector<int> { 1 });
    EXPECT_EQ(layout.CalcButtonsSize(three), (ToolbarSize { 46, 44 }));
}

TEST_F(ToolbarLayoutTest, VerticalSizingEndsWithAButtonWiderThanTheMean)
{
    ToolbarLayout wide(600, [](const ToolbarButton& b) {
        return b.command == 2 ? ToolbarSize { 100, 22 } : ToolbarSize { 23, 22 };
    });
    std::vector<ToolbarButton> buttons { button(1), button(2), button(3) };
    // Even one button per row is only 66 tall, so a height of 500 is out of reach and the search
    // must still end. The result cannot be narrower than the widest button, 100, though the mean
    // is about 48.
    wide.SizeButtons(buttons, 500, true);
    EXPECT_EQ(wide.CalcButtonsSize(buttons).cx, 100);
}

TEST_F(ToolbarLayoutTest, BarWithoutButtonsGetsInsetsAndMinimum)
{
    std::vector<ToolbarButton> none;
    ToolbarBarLayout bar(layout);
    bar.setGripper(false);
    bar.setBarStyle(CBRS_ALIGN_TOP);
    // Without buttons only the insets remain, 4 + 4 across and 2 + 2 down. Stretching replaces the
    // long side with 32767, and a vertical bar has the two sides exchanged.
    EXPECT_EQ(bar.CalcFixedLayout(none, false, true), (ToolbarSize { 8, 4 }));
    EXPECT_EQ(bar.CalcFixedLayout(none, true, true), (ToolbarSize { 32767, 4 }));
    EXPECT_EQ(bar.CalcFixedLayout(none, true, false), (ToolbarSize { 4, 32767 }));
    bar.setBarStyle(CBRS_TOP); // a bottom border line adds a pixel
    EXPECT_EQ(bar.Insets(true).bottom, 3);
}

TEST_F(ToolbarLayoutTest, GripperAddsThreePixelsUnlessFloating)
{
    ToolbarBarLayout bar(layout);
    auto buttons = twoGroups;
    const ToolbarSize with = bar.CalcFixedLayout(buttons, false, true);
    bar.setGripper(false);
    const ToolbarSize without = bar.CalcFixedLayout(buttons, false, true);
    EXPECT_EQ(with.cx, without.cx + 3);
    // The buttons take 100 and the side insets 8. The height is 22 plus 4 for the insets and 1 for
    // the border line.
    EXPECT_EQ(without, (ToolbarSize { 4 * 23 + 8 + 8, 22 + 4 + 1 }));
    bar.setGripper(true);
    // The gripper is switched on again, yet a floating bar must come out as wide as one without
    // it.
    bar.setBarStyle(CBRS_FLOATING | CBRS_SIZE_DYNAMIC);
    EXPECT_EQ(bar.CalcFixedLayout(buttons, false, true).cx, 4 * 23 + 8 + 8);
}

TEST_F(ToolbarLayoutTest, DockedBarKeepsOneRowWhateverTheLength)
{
    ToolbarBarLayout bar(layout);
    auto buttons = twoGroups;
    // A length of 40 is far below the 100 the buttons need, but without the floating style it must
    // not cause a wrap.
    bar.CalcDynamicLayout(buttons, 40, LM_HORZ | LM_COMMIT);
    EXPECT_TRUE(wrapped(buttons).empty());
}

TEST_F(ToolbarLayoutTest, FloatingDynamicBarWrapsToLengthAndRemembersTheWidth)
{
    ToolbarBarLayout bar(layout);
    bar.setBarStyle(CBRS_FLOATING | CBRS_SIZE_DYNAMIC);
    auto buttons = twoGroups;
    // The length includes the side insets, so 68 leaves 60 for the buttons and gives the same
    // break as wrapping at 60.
    const ToolbarSize size = bar.CalcDynamicLayout(buttons, 60 + 8, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(wrapped(buttons), std::vector<int> { 2 });
    EXPECT_EQ(size, (ToolbarSize { 46 + 8, 52 + 4 }));
    // The remembered width is that of the buttons alone, without the insets of 8.
    EXPECT_EQ(bar.mruWidth(), 46);

    auto again = twoGroups;
    // LM_MRUWIDTH takes the width from the earlier committed layout instead of the length, here
    // -1. The fresh copy has no wraps of its own, so the same break shows that the stored width
    // was used.
    EXPECT_EQ(bar.CalcDynamicLayout(again, -1, LM_MRUWIDTH | LM_HORZ), size);
    EXPECT_EQ(wrapped(again), std::vector<int> { 2 });
}

TEST_F(ToolbarLayoutTest, FixedSizeBarKeepsItsWraps)
{
    ToolbarBarLayout bar(layout);
    bar.setBarStyle(CBRS_SIZE_FIXED | CBRS_ALIGN_TOP);
    auto buttons = twoGroups;
    // This break is set by hand where no sizing would put it, since the buttons fit one row. It
    // survives only if the layout leaves a fixed-size bar's wraps alone.
    buttons[0].state |= TBSTATE_WRAP;
    bar.CalcFixedLayout(buttons, false, true);
    EXPECT_EQ(wrapped(buttons), std::vector<int> { 0 });
}

TEST(ToolbarBarLayout, RelayoutModeAfterAStyleChange)
{
    // A floating dynamic bar returns to its remembered width. Otherwise the orientation decides
    // between the horizontal and vertical dock modes, and the vertical one carries no LM_HORZ.
    EXPECT_EQ(ToolbarBarLayout::RelayoutMode(CBRS_FLOATING | CBRS_SIZE_DYNAMIC), LM_MRUWIDTH | LM_HORZ | LM_COMMIT);
    EXPECT_EQ(ToolbarBarLayout::RelayoutMode(CBRS_TOP), LM_HORZDOCK | LM_HORZ | LM_COMMIT);
    EXPECT_EQ(ToolbarBarLayout::RelayoutMode(CBRS_ORIENT_VERT), LM_VERTDOCK | LM_COMMIT);
}

} // namespace toolbar_layout_test
