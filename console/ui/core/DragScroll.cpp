/*
 * Maps a cursor position to a scroll direction and speed; the top band is tested first.
 */
#include "console/ui/core/DragScroll.h"

#include <algorithm>

namespace tw::ui {

DragScroll DragScroll::For(int y, int top, int bottom)
{
    // With top 0, y 9 gives step 6 and y -100 gives 6 - 110 / 20 = 1. The floor of 1 keeps
    // ScrollsOnTick from dividing by zero.
    if (y < top + kBand)
        return { Up, std::max(1, 6 - (top + kBand - y) / 20) };
    if (y > bottom - kBand)
        return { Down, std::max(1, 6 - (y - bottom + kBand) / 20) };
    return {};
}

} // namespace tw::ui
