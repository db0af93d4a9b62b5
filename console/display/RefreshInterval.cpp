/*
 * Clamps in 64 bits before narrowing, so out-of-range values cannot wrap.
 */
#include "console/display/RefreshInterval.h"

#include <algorithm>

namespace tw::display {

std::uint32_t CapRefreshInterval(std::int64_t seconds)
{
    return std::uint32_t(std::clamp<std::int64_t>(seconds, 0, kMaxRefreshInterval));
}

} // namespace tw::display
