/*
 * Finds a zoom by its exact value in the step table and takes the neighbour.
 */
#include "console/display/DisplayZoom.h"

#include <algorithm>

namespace tw::display {

int ZoomInStep(int zoom)
{
    // The search ends at the last step, so 400 counts as not found and stays, like a value off the
    // table.
    const auto* last = kDisplayZoomSteps.end() - 1;
    const auto* found = std::find(kDisplayZoomSteps.begin(), last, zoom);
    return found == last ? zoom : *(found + 1);
}

int ZoomOutStep(int zoom)
{
    const auto* first = kDisplayZoomSteps.begin() + 1;
    const auto* found = std::find(first, kDisplayZoomSteps.end(), zoom);
    return found == kDisplayZoomSteps.end() ? zoom : *(found - 1);
}

bool IsZoomStep(int zoom)
{
    return std::find(kDisplayZoomSteps.begin(), kDisplayZoomSteps.end(), zoom) != kDisplayZoomSteps.end();
}

} // namespace tw::display
