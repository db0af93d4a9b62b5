#pragma once
// The machine information this agent answers about its own computer
// (opcodes 11 and 28, DisplayReplies.h): the computer name, the local time
// and zone, and the five system-information lines:
//   0  the distribution and kernel ("Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)")
//   1  the hardware: "x86_64, 8 processors, 16318236 kB memory, 51234 MB free on /"
//   2  "Tarnwell agent <version>"
//   3  the configuration: "unix mode, type 30008004, service running"; the
//      service is the agent's systemd unit ("stopped", "not installed")
//   4  the build date ("Dec 19 2024")
// Read afresh on every call; thread-safe.

#include "agent/AgentConfig.h"
#include "agent/DisplayReplies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::agent {

// What the request's connection contributes.
struct MachineRequest {
    bool tracing = false;
    std::uint32_t socket = 0;
    SystemTime now;
};

MachineInfo LocalMachineInfo(AgentMode mode, std::uint32_t typeWord, const MachineRequest& request);

// MemTotal of /proc/meminfo text in kB; nothing when it has none.
std::optional<std::uint64_t> MemTotalKilobytes(std::string_view meminfo);
std::string HardwareLine(std::string_view machine, std::uint32_t processors, std::optional<std::uint64_t> memoryKb,
    std::optional<std::uint64_t> freeRootBytes);
// `service`: "running", "stopped" or "not installed".
std::string ConfigurationLine(AgentMode mode, std::uint32_t typeWord, std::string_view service);

} // namespace tw::agent
