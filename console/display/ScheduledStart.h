#pragma once
// A display's scheduled start: refreshes fall on the start plus whole
// intervals. A start in the past moves forward, in one step, to the first
// such time not before the present.

#include <cstdint>

namespace tw::display {

// Times in seconds since the epoch. A start of 0 (not set) stays 0. An
// interval of 0 or below cannot carry a start forward: the start is dropped
// (0) and the caller says so in its log.
std::int64_t MoveScheduledStart(std::int64_t start, std::int64_t interval, std::int64_t now);

} // namespace tw::display
