/*
 * Turns a word of flags into a display name by scanning a fixed table for the first entry whose
 * bit is set. Both lookups share that one search and differ in their table and in how they treat
 * zero. The names are string literals, so the returned views stay valid for the whole run.
 */
#include "common/net/AgentPlatformNames.h"

#include <algorithm>
#include <array>

namespace tw::net {
namespace agent_platform_names {

struct FlagName {
    std::uint32_t bit;
    std::string_view name;
};

// In the order the bits are tested.
constexpr std::array<FlagName, 7> kTypes = { {
    { 0x1, "None" },
    { 0x2, "Windows 2000/NT" },
    { 0x4, "UNIX" },
    { 0x8, "VMS" },
    { 0x10, "AS/400" },
    { 0x80, "SNMP" },
    { 0x100, "NetWare" },
} };

// Position, not bit value, decides between several set bits: 0x210000 gives "SGI IRIX", because
// 0x200000 is listed ahead of 0x10000.
constexpr std::array<FlagName, 14> kSubtypes = { {
    { 0x400, "None" },
    { 0x800, "Digital UNIX" },
    { 0x1000, "SUN Solaris" },
    { 0x2000, "HP-UX" },
    { 0x4000, "IBM AIX" },
    { 0x200000, "SGI IRIX" },
    { 0x8000, "LINUX" },
    { 0x20000, "Intel" },
    { 0x40000, "Alpha" },
    { 0x80000, "VAX" },
    { 0x10000, "None" },
    { 0x100000, "RISC" },
    { 0x400000, "Workstation" },
    { 0x800000, "Server" },
} };

template <std::size_t N> std::string_view firstSetName(const std::array<FlagName, N>& table, std::uint32_t flags)
{
    const auto found
        = std::find_if(table.begin(), table.end(), [flags](const FlagName& entry) { return flags & entry.bit; });
    return found == table.end() ? "<unknown>" : found->name;
}

} // namespace agent_platform_names

std::string_view AgentTypeName(std::uint32_t flags)
{
    return agent_platform_names::firstSetName(agent_platform_names::kTypes, flags);
}

std::string_view AgentSubtypeName(std::uint32_t flags)
{
    // Zero matches no entry and would come out as "<unknown>", as it does for types.
    return flags == 0 ? std::string_view() : agent_platform_names::firstSetName(agent_platform_names::kSubtypes, flags);
}

} // namespace tw::net
