#pragma once
// The rules of a display's refresh countdown, one second at a time.
//
// Without a scheduled start the seconds count up; the refresh comes when
// they reach a "@{{REFRESH_NEXT" count (once), else the interval. An
// interval refresh waits, second by second, while the console's Perl
// background thread has kPerlQueueLimit or more items queued, so that
// post-processing runs do not pile up; the interval bar shows the seconds,
// never more than the interval.
//
// With a scheduled start the seconds only alternate between 0 and 1 (the
// interval bar blinks full and empty) until the start is reached; then the
// refresh comes and the start moves on by whole intervals to the first
// time after the present. A start that cannot move (interval 0) is dropped.

#include <cstdint>

namespace tw::display {

inline constexpr int kPerlQueueLimit = 250;

// Refresh states.
enum RefreshState : int { kRefreshRunning = 0, kRefreshPaused = 1, kRefreshStopped = 2 };

struct CountdownState {
    std::uint32_t seconds = 0;
    std::uint32_t interval = 0;
    std::uint32_t refreshNext = 0; // 0: no "@{{REFRESH_NEXT" count
    std::int64_t scheduledStart = 0; // seconds since the epoch; 0: none
};

struct CountdownTick {
    CountdownState next;
    std::uint32_t progress = 0; // the seconds the interval bar shows
    bool refresh = false; // a refresh starts now
    bool skipped = false; // the interval was reached but the Perl thread is busy
};

// One second of the countdown at `now` (seconds since the epoch), with
// `perlQueue` items queued on the Perl background thread.
CountdownTick CountdownSecond(const CountdownState& state, std::int64_t now, int perlQueue);

// Whether the countdown runs: for a display that refreshes, an interval above
// 0 and the running state; a display that does not refresh keeps `current`.
bool CountdownFlag(bool refreshes, std::uint32_t interval, int refreshState, bool current);

// The state after the command (Start, Pause, Stop) or the status bar's
// step (running to paused to stopped to running).
int SteppedRefreshState(int refreshState);

} // namespace tw::display
