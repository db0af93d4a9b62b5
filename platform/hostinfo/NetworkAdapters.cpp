/*
 * Turns the link-layer entries of getifaddrs into adapters with name, description and hardware
 * address. listNetworkAdapters walks the list and asks adapterDescription for the driver behind an
 * interface. Names and address bytes are copied out before the list is freed.
 */
#include "platform/hostinfo/NetworkAdapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tw::hostinfo {

std::string adapterDescription(const std::filesystem::path& sysfsNet, const std::string& interfaceName)
{
    // An interface without a driver link, such as a tunnel, ends in the fallback name; the error
    // code keeps read_symlink from throwing.
    std::error_code error;
    const auto driver = std::filesystem::read_symlink(sysfsNet / interfaceName / "device" / "driver", error);
    if (!error && !driver.filename().empty())
        return driver.filename().string();
    return interfaceName;
}

std::optional<std::vector<NetworkAdapter>> listNetworkAdapters(const std::filesystem::path& sysfsNet)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<NetworkAdapter> adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr may be null, so that test precedes the family. Skipping IP entries keeps an
        // interface from appearing again for its IP addresses.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        NetworkAdapter adapter;
        adapter.interfaceName = entry->ifa_name;
        adapter.description = adapterDescription(sysfsNet, adapter.interfaceName);
        // sll_halen may exceed the array: 6 copies six bytes, 20 would be held to eight.
        const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
        adapter.address.assign(link->sll_addr, link->sll_addr + length);
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(list);
    return adapters;
}

} // namespace tw::hostinfo
