#pragma once
// A display's refresh interval in seconds: 0 for no periodic refresh, never
// above 999,999.

#include <cstdint>

namespace tw::display {

constexpr std::uint32_t kMaxRefreshInterval = 999'999;

// The interval a display keeps: below 0 becomes 0, above the limit the
// limit.
std::uint32_t CapRefreshInterval(std::int64_t seconds);

} // namespace tw::display
