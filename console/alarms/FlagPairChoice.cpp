/*
 * Rewrites pair bits only after a change: stored 7, pairs 3, shown 1, chosen 2 gives 6.
 */
#include "console/alarms/FlagPairChoice.h"

namespace tw::alarms {

std::uint32_t StoredPairFlags(std::uint32_t stored, std::uint32_t pairBits, std::uint32_t shown, std::uint32_t chosen)
{
    return chosen == shown ? stored : (stored & ~pairBits) | chosen;
}

} // namespace tw::alarms
