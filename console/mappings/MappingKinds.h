#pragma once
// The kind bits of a library mapping: one bit per definition kind a mapping
// can bring in. Bits above kMappedAutomatedReports mean nothing to the
// mappings and are kept as they are; kMapEverything maps a library whole.

#include <cstdint>

namespace tw::definitions {

enum MappingKindBit : std::uint32_t {
    kMappedAlarms = 0x0001,
    kMappedSessions = 0x0002,
    kMappedCustomDisplays = 0x0004,
    kMappedSavedDisplays = 0x0008,
    kMappedFilters = 0x0010,
    kMappedReports = 0x0020,
    kMappedTasks = 0x0040,
    kMappedIncludeFiles = 0x0080,
    kMappedIntegrationClasses = 0x0100,
    kMappedTelnetClients = 0x0200,
    kMappedRemoteDesktops = 0x0400,
    kMappedDosCommands = 0x0800,
    kMappedServiceDisplays = 0x1000,
    kMappedAutomatedReports = 0x2000,
};

inline constexpr std::uint32_t kMapEverything = 0xFFFFFFFFU;

} // namespace tw::definitions
