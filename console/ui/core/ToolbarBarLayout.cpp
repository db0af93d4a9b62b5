/*
 * Turns a layout request into a bar size: the mode picks a wrapping width, the button layout wraps
 * and measures the buttons, then insets, stretching and gripper space are added in that order. The
 * fixed and the dynamic request share one measuring step, which changes the wrap flags in the
 * caller's buttons. Only a committing request on a floating, dynamic bar changes the bar itself,
 * by storing the width that later requests wrap to. The button layout is held by reference and
 * must outlive this object.
 */
#include "console/ui/core/ToolbarBarLayout.h"

#include <algorithm>

namespace tw::ui {

ToolbarBarLayout::ToolbarBarLayout(const ToolbarLayout& buttons)
    : m_buttons(buttons)
{
}

ToolbarInsets ToolbarBarLayout::Insets(bool horizontal) const
{
    // With the default style CBRS_TOP, which has only the bottom border bit, a horizontal bar gets
    // 6, 2, 2 and 2 + 1 = 3.
    ToolbarInsets insets = horizontal ? ToolbarInsets { 6, 2, 2, 2 } : ToolbarInsets { 2, 6, 2, 2 };
    if ((m_barStyle & CBRS_BORDER_LEFT) != 0)
        ++insets.left;
    if ((m_barStyle & CBRS_BORDER_TOP) != 0)
        ++insets.top;
    if ((m_barStyle & CBRS_BORDER_RIGHT) != 0)
        ++insets.right;
    if ((m_barStyle & CBRS_BORDER_BOTTOM) != 0)
        ++insets.bottom;
    return insets;
}

ToolbarSize ToolbarBarLayout::CalcButtonLayout(std::vector<ToolbarButton>& buttons, std::uint32_t mode, int length)
{
    int buttonsWidth = 0;
    const ToolbarSize result = Measure(buttons, mode, length, buttonsWidth);
    // The stored width excludes the insets, because Measure hands it to SizeButtons as it is; a
    // width with insets would grow with each commit.
    if ((mode & LM_COMMIT) != 0 && isFloating() && (m_barStyle & CBRS_SIZE_DYNAMIC) != 0)
        m_mruWidth = buttonsWidth;
    return result;
}

ToolbarSize ToolbarBarLayout::Measure(
    std::vector<ToolbarButton>& buttons, std::uint32_t mode, int length, int& buttonsWidth) const
{
    const bool horizontal = (mode & LM_HORZ) != 0;
    const ToolbarInsets insets = Insets(horizontal);
    // A CBRS_SIZE_FIXED bar keeps the wrap flags its buttons came with and is only measured.
    if (!buttons.empty() && (m_barStyle & CBRS_SIZE_FIXED) == 0) {
        // A width of 32767 puts ordinary toolbars in one row; 0 wraps wherever a wrap point
        // exists, which makes a column.
        const int wholeRow = horizontal ? 32767 : 0;
        // The order of these tests is the precedence: the remembered width beats a docking bit,
        // and a docking bit beats an explicit length.
        if ((m_barStyle & CBRS_SIZE_DYNAMIC) == 0) {
            m_buttons.SizeButtons(buttons, wholeRow, false);
        } else if ((mode & LM_MRUWIDTH) != 0) {
            m_buttons.SizeButtons(buttons, m_mruWidth, false);
        } else if ((mode & LM_HORZDOCK) != 0) {
            m_buttons.SizeButtons(buttons, 32767, false);
        } else if ((mode & LM_VERTDOCK) != 0) {
            m_buttons.SizeButtons(buttons, 0, false);
        } else if (length != -1) {
            const bool alongY = (mode & LM_LENGTHY) != 0;
            // The length covers the whole bar, while SizeButtons counts buttons only, so the
            // insets along that axis come off first.
            const int inset = alongY ? insets.top + insets.bottom : insets.left + insets.right;
            m_buttons.SizeButtons(buttons, length - inset, alongY);
        } else if (isFloating()) {
            m_buttons.SizeButtons(buttons, m_mruWidth, false);
        } else {
            m_buttons.SizeButtons(buttons, wholeRow, false);
        }
    }
    ToolbarSize result = m_buttons.CalcButtonsSize(buttons);
    buttonsWidth = result.cx;
    result.cx += insets.left + insets.right;
    result.cy += insets.top + insets.bottom;
    const bool stretch = (mode & LM_STRETCH) != 0;
    result.cx = std::max(result.cx, stretch && horizontal ? 32767 : 0);
    result.cy = std::max(result.cy, stretch && !horizontal ? 32767 : 0);
    return result;
}

ToolbarSize ToolbarBarLayout::CalcFixedLayout(std::vector<ToolbarButton>& buttons, bool stretch, bool horizontal) const
{
    const std::uint32_t mode = (stretch ? LM_STRETCH : 0) | (horizontal ? LM_HORZ : 0);
    int buttonsWidth = 0;
    return AddGripperSize(Measure(buttons, mode, -1, buttonsWidth), horizontal);
}

ToolbarSize ToolbarBarLayout::CalcDynamicLayout(std::vector<ToolbarButton>& buttons, int length, std::uint32_t mode)
{
    // A plain docking query needs no remembered width and goes to the const path. With LM_COMMIT
    // it must take the other path, since only CalcButtonLayout stores the width.
    if (length == -1 && (mode & (LM_MRUWIDTH | LM_COMMIT)) == 0 && (mode & (LM_HORZDOCK | LM_VERTDOCK)) != 0)
        return CalcFixedLayout(buttons, (mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
    return AddGripperSize(CalcButtonLayout(buttons, mode, length), (mode & LM_HORZ) != 0);
}

ToolbarSize ToolbarBarLayout::AddGripperSize(ToolbarSize size, bool horizontal) const
{
    if (!m_gripper || isFloating())
        return size;
    if (horizontal)
        size.cx += kGripperSize;
    else
        size.cy += kGripperSize;
    return size;
}

std::uint32_t ToolbarBarLayout::RelayoutMode(std::uint32_t newStyle)
{
    std::uint32_t mode = LM_VERTDOCK;
    // Floating with dynamic size wins over the orientation bits. Otherwise either bit of
    // CBRS_ORIENT_HORZ is enough for a horizontal dock, so CBRS_TOP gives LM_HORZDOCK.
    if ((newStyle & CBRS_FLOATING) != 0 && (newStyle & CBRS_SIZE_DYNAMIC) != 0)
        mode = LM_MRUWIDTH | LM_HORZ;
    else if ((newStyle & CBRS_ORIENT_HORZ) != 0)
        mode = LM_HORZDOCK | LM_HORZ;
    return mode | LM_COMMIT;
}

} // namespace tw::ui
