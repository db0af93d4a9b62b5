/*
 * Wraps toolbar buttons into rows and measures the result. The wrap flag in each button's state is
 * the shared data: WrapButtons rewrites the flags, ItemRects walks them to place the buttons, and
 * CalcButtonsSize takes the extent of those rectangles. SizeButtons searches for a width by
 * wrapping and measuring repeatedly, so the flags left by its last WrapButtons call are its
 * result.
 */
#include "console/ui/core/ToolbarLayout.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tw::ui {

ToolbarLayout::ToolbarLayout(int comCtlVersion, ReportedSize reported)
    : m_comCtlVersion(comCtlVersion)
    , m_reported(std::move(reported))
{
}

ToolbarSize ToolbarLayout::GetActualButtonSize(const std::vector<ToolbarButton>& buttons, std::size_t index) const
{
    const ToolbarButton& button = buttons[index];
    ToolbarSize size = m_reported(button);
    if (button.isWrapped() && button.isSeparator()) {
        if (m_comCtlVersion <= 470)
            size.cy -= 3;
        else if (m_comCtlVersion != 471)
            size.cy = size.cx;
        // The separator now lies between two rows, so it takes no width in the row it ends.
        size.cx = 0;
    }
    return size;
}

std::vector<ToolbarRect> ToolbarLayout::ItemRects(const std::vector<ToolbarButton>& buttons) const
{
    std::vector<ToolbarRect> rects(buttons.size());
    int x = 0;
    int y = 0;
    int tallest = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A hidden button is skipped before its wrap flag is looked at, so it cannot end a row.
        if (buttons[i].isHidden())
            continue;
        const ToolbarSize size = GetActualButtonSize(buttons, i);
        rects[i] = { x, y, size.cx, size.cy };
        tallest = std::max(tallest, size.cy);
        x += size.cx;
        if (buttons[i].isWrapped()) {
            x = 0;
            y += tallest;
            tallest = 0;
            // A wrapped separator also adds its own height as space below the row. With version
            // 472, a row 22 high ended by a separator reported 8 wide puts the next row at 22 + 8
            // = 30.
            if (buttons[i].isSeparator())
                y += size.cy;
        }
    }
    return rects;
}

ToolbarSize ToolbarLayout::CalcButtonsSize(const std::vector<ToolbarButton>& buttons) const
{
    ToolbarSize result;
    for (const ToolbarRect& rect : ItemRects(buttons)) {
        result.cx = std::max(result.cx, rect.x + rect.cx);
        result.cy = std::max(result.cy, rect.y + rect.cy);
    }
    return result;
}

int ToolbarLayout::WrapButtons(std::vector<ToolbarButton>& buttons, int width) const
{
    int rows = 1;
    int x = 0;
    std::size_t rowStart = 0; // first button after the last wrap point
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Cleared before measuring, since GetActualButtonSize gives a wrapped separator no width.
        buttons[i].state &= static_cast<std::uint8_t>(~TBSTATE_WRAP);
        if (buttons[i].isHidden())
            continue;
        const int w = GetActualButtonSize(buttons, i).cx;
        if (x + w > width) {
            // A plain separator of this row is the best place to wrap; else
            // the last button before this one that is not a placed control.
            std::optional<std::size_t> wrapAt;
            // Starts at the overflowing button itself: if that is a plain separator, it can end
            // the row it no longer fits in.
            for (std::size_t j = i + 1; j-- > rowStart;) {
                if (buttons[j].isSeparator() && buttons[j].command == 0 && !buttons[j].isHidden()) {
                    wrapAt = j;
                    break;
                }
            }
            for (std::size_t j = i; !wrapAt && j-- > rowStart;) {
                if (!buttons[j].isHidden() && !(buttons[j].isSeparator() && buttons[j].command != 0))
                    wrapAt = j;
            }
            if (wrapAt) {
                buttons[*wrapAt].state |= TBSTATE_WRAP;
                ++rows;
                x = 0;
                rowStart = *wrapAt + 1;
                // Resumes just after the wrap point, so buttons already passed are measured again
                // in the new row. Each wrap moves rowStart forward, which ends the loop. Four
                // buttons of 23 in a width of 50 wrap after the second and give 2 rows.
                i = *wrapAt;
                continue;
            }
        }
        // Without a wrap point the button stays and the row grows wider than asked, as with a
        // single button wider than the width.
        x += w;
    }
    return rows;
}

void ToolbarLayout::SizeButtons(std::vector<ToolbarButton>& buttons, int length, bool vertical) const
{
    if (vertical) {
        WrapButtons(buttons, 0);
        ToolbarSize minimum = CalcButtonsSize(buttons);
        WrapButtons(buttons, 32767);
        ToolbarSize maximum = CalcButtonsSize(buttons);
        // Bisects between the narrowest, tallest layout and the single row. Four buttons of 23 x
        // 22 with length 44 start at 23 x 88 and 92 x 22; the mean width 57 gives 46 x 44, an
        // exact match.
        while (minimum.cx < maximum.cx) {
            WrapButtons(buttons, (minimum.cx + maximum.cx) / 2);
            const ToolbarSize size = CalcButtonsSize(buttons);
            if (length < size.cy) {
                // No progress from the too tall side: the wider layout is the answer, and its
                // flags must be set again.
                if (size == minimum) {
                    WrapButtons(buttons, maximum.cx);
                    break;
                }
                minimum = size;
            } else if (size.cy < length) {
                // A button wider than the mean can leave the measurement at
                // the maximum; without progress the search would not end.
                if (size == maximum)
                    break;
                maximum = size;
            } else {
                break;
            }
        }
        return;
    }
    const int target = WrapButtons(buttons, length);
    int low = 0;
    // Here low gives a different row count than the target and length gives the target count,
    // until they are neighbours. For four buttons of 23, length 60 allows 2 rows and shrinks to
    // 46.
    if (WrapButtons(buttons, 0) != target) {
        while (low < length) {
            const int mid = (low + length) / 2;
            if (WrapButtons(buttons, mid) == target) {
                length = mid;
            } else if (low == mid) {
                // The probe at mid left its own flags behind, so the last good width is wrapped
                // again.
                WrapButtons(buttons, length);
                break;
            } else {
                low = mid;
            }
        }
    }
    // A row without a wrap point can be wider than length, so the final wrap uses the width really
    // taken.
    WrapButtons(buttons, CalcButtonsSize(buttons).cx);
}

} // namespace tw::ui
