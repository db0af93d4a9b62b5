#pragma once
// Platform names of an agent's type and subtype flags: the first listed bit
// that is set decides.

#include <cstdint>
#include <string_view>

namespace tw::net {

// "None", "Windows 2000/NT", "UNIX", "VMS", "AS/400", "SNMP", "NetWare" or "<unknown>".
std::string_view AgentTypeName(std::uint32_t flags);
// "" for 0; else "None", "Digital UNIX", "SUN Solaris", ... or "<unknown>".
std::string_view AgentSubtypeName(std::uint32_t flags);

} // namespace tw::net
