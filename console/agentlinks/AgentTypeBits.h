#pragma once
// The bits of an agent's type word (its answer to opcode 22): the agent
// type in the mask 0x27E (one of the platform bits below, or the proxy
// server's), the operating-system flavour and processor in 0xE0F800.

#include <cstdint>

namespace tw::connections {

inline constexpr std::uint32_t kAgentTypeMask = 0x27E;
inline constexpr std::uint32_t kAgentSubtypeMask = 0xE0F800;

inline constexpr std::uint32_t kAgentWindowsNt = 0x02;
inline constexpr std::uint32_t kAgentUnix = 0x04;
inline constexpr std::uint32_t kAgentVms = 0x08;
inline constexpr std::uint32_t kAgentAs400 = 0x10;
inline constexpr std::uint32_t kAgentMvs = 0x20;
inline constexpr std::uint32_t kAgentTandem = 0x40;

} // namespace tw::connections
