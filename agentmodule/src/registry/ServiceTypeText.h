#pragma once
// The text of a service's type bits. Pure; safe from any thread.

#include <cstdint>
#include <string>

namespace tw::quenra::registry {

// The names of the set bits, in this order, joined by ", ": 0x10 "Own
// process", 0x20 "Shared process", 0x1 "Kernel driver", 0x2 "File system
// driver", 0x100 "Interactive". Other bits are not named; the empty text
// when none of these is set.
std::string ServiceTypeText(std::uint32_t type);

} // namespace tw::quenra::registry
