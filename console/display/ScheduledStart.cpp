/*
 * Moves a start by division instead of stepping.
 */
#include "console/display/ScheduledStart.h"

namespace tw::display {

std::int64_t MoveScheduledStart(std::int64_t start, std::int64_t interval, std::int64_t now)
{
    if (start == 0)
        return 0;
    if (interval <= 0)
        return 0;
    if (start >= now)
        return start;
    const std::int64_t behind = now - start;
    // Rounds up: start 100, interval 30 and now 170 are 70 apart, so three steps give 190.
    const std::int64_t steps = behind / interval + (behind % interval == 0 ? 0 : 1);
    return start + steps * interval;
}

} // namespace tw::display
