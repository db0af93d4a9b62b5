/*
 * Tests the driver lookup on a made-up device tree and the listing on the real interfaces of the
 * machine. The live test checks rules that hold on any host, since names and number of adapters
 * vary.
 */
#include "platform/hostinfo/NetworkAdapters.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "testing/TempFolder.h"

namespace tw::hostinfo {
namespace network_adapters_test {

TEST(NetworkAdaptersTest, DescriptionIsTheDriverElseTheInterfaceName)
{
    const testsupport::TempFolder sysfs("twsysfs");
    const std::filesystem::path& net = sysfs.path();
    std::filesystem::create_directories(net / "eth0" / "device");
    // The link's target does not exist in the folder. That suffices, because the driver name comes
    // from the link's text and the target is never opened.
    std::filesystem::create_directory_symlink("../../../bus/pci/drivers/e1000e", net / "eth0" / "device" / "driver");
    std::filesystem::create_directories(net / "tun0");

    EXPECT_EQ(adapterDescription(net, "eth0"), "e1000e");
    EXPECT_EQ(adapterDescription(net, "tun0"), "tun0");
    EXPECT_EQ(adapterDescription(net, "missing"), "missing");
}

TEST(NetworkAdaptersTest, ListsLinksWithoutLoopback)
{
    const auto adapters = listNetworkAdapters();
    ASSERT_TRUE(adapters.has_value());
    for (const NetworkAdapter& adapter : *adapters) {
        EXPECT_NE(adapter.interfaceName, "lo");
        EXPECT_FALSE(adapter.description.empty());
        // Eight is the size of sll_addr, to which the listing cuts the length.
        EXPECT_LE(adapter.address.size(), 8u);
    }
}

} // namespace network_adapters_test
} // namespace tw::hostinfo
