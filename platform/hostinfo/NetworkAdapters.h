#pragma once
// The computer's network adapters with their hardware addresses, as the
// machine identity reads them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw::hostinfo {

struct NetworkAdapter {
    std::string interfaceName; // "eth0"
    std::string description; // adapterDescription of the interface
    std::vector<std::uint8_t> address; // hardware address bytes; empty when the link has none
};

// Every interface with a link-layer entry, in the kernel's order, loopback
// left out. nullopt when the interfaces cannot be listed at all.
// `sysfsNet` is the folder of network devices (for the descriptions).
std::optional<std::vector<NetworkAdapter>> listNetworkAdapters(
    const std::filesystem::path& sysfsNet = "/sys/class/net");

// The name of the driver bound to the interface's device
// ("<sysfsNet>/<interface>/device/driver" is a link to it), else the
// interface name.
std::string adapterDescription(const std::filesystem::path& sysfsNet, const std::string& interfaceName);

} // namespace tw::hostinfo
