/*
 * Computes the block picture of an activity meter and the phase by which it is shifted. The layout
 * settles the direction first, since the strip's size and the block positions depend on it;
 * stepping the phase needs that settled direction and the same period.
 */
#include "console/ui/core/ActivityMeterGeometry.h"

#include <algorithm>

namespace tw::ui {

bool IsHorizontalActivity(int orientation)
{
    return orientation == ActivityRight || orientation == ActivityLeft;
}

ActivityMeterLayout LayoutActivityMeter(QSize client, int orientation, int blockLength, int gap, int thickness)
{
    ActivityMeterLayout layout;
    const int period = std::max(1, blockLength + gap);
    layout.orientation = orientation;
    if (orientation == ActivityDecide)
        layout.orientation = client.width() > client.height() ? ActivityRight : ActivityDown;

    const bool horizontal = IsHorizontalActivity(layout.orientation);
    const int along = horizontal ? client.width() : client.height();
    // The division drops the remainder, so the strip exceeds the client by at least one period
    // plus a pixel. With period 10 a length of 109 gives 12 blocks, 120 pixels.
    layout.blocks = std::max(0, along) / period + 2;
    layout.strip
        = horizontal ? QSize(layout.blocks * period, client.height()) : QSize(client.width(), layout.blocks * period);
    for (int i = 0; i < layout.blocks; ++i) {
        if (horizontal)
            layout.blockRects.append(
                QRect(i * period, (layout.strip.height() - thickness) / 2, blockLength, thickness));
        else
            layout.blockRects.append(QRect((layout.strip.width() - thickness) / 2, i * period, thickness, blockLength));
    }
    return layout;
}

int NextActivityPhase(int phase, int orientation, int period)
{
    period = std::max(1, period);
    // Adding period - 1 steps back without a negative remainder: phase 0 with period 10 becomes 9.
    if (orientation == ActivityRight || orientation == ActivityDown)
        return (phase + period - 1) % period;
    return (phase + 1) % period;
}

} // namespace tw::ui
