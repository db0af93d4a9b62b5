/*
 * Computes one second of the countdown without keeping anything; the caller must pass tick.next
 * back in for the following second. A scheduled start takes precedence over the counted interval.
 */
#include "console/display/RefreshCountdown.h"

#include "console/display/ScheduledStart.h"

#include <algorithm>

namespace tw::display {

CountdownTick CountdownSecond(const CountdownState& state, std::int64_t now, int perlQueue)
{
    CountdownTick tick;
    tick.next = state;
    CountdownState& next = tick.next;
    if (state.scheduledStart != 0) {
        next.seconds = state.seconds == 0 ? 1 : 0;
        tick.progress = next.seconds == 1 ? state.interval : 0;
        // With start 1000 and interval 60, a tick at 1000 moves the start to 1060, and a late tick
        // at 1130 moves it to 1180.
        if (state.scheduledStart <= now) {
            // The first start after the present: one whole interval on when
            // the start is now.
            next.scheduledStart = MoveScheduledStart(state.scheduledStart, state.interval, now + 1);
            tick.refresh = true;
        }
        return tick;
    }
    next.seconds = state.seconds + 1;
    tick.progress = std::min(next.seconds, state.interval);
    if (state.refreshNext != 0 && next.seconds >= state.refreshNext) {
        tick.refresh = true;
    } else if (state.interval != 0 && next.seconds >= state.interval) {
        // The count stays past the interval, so the next second tests the queue again. A
        // refreshNext count does not wait for the queue.
        if (perlQueue >= kPerlQueueLimit) {
            tick.skipped = true;
            return tick;
        }
        tick.refresh = true;
    }
    if (tick.refresh) {
        next.seconds = 0;
        // An interval refresh clears the count too: with interval 60, a count of 90 is never
        // reached.
        next.refreshNext = 0;
    }
    return tick;
}

bool CountdownFlag(bool refreshes, std::uint32_t interval, int refreshState, bool current)
{
    if (!refreshes)
        return current;
    return interval > 0 && refreshState == kRefreshRunning;
}

int SteppedRefreshState(int refreshState)
{
    switch (refreshState) {
    case kRefreshRunning:
        return kRefreshPaused;
    case kRefreshPaused:
        return kRefreshStopped;
    default:
        return kRefreshRunning;
    }
}

} // namespace tw::display
