#include "platform/hostinfo/NetworkAdapters.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace tw::hostinfo {
namespace network_adapters_test {

TEST(NetworkAdaptersTest, DescriptionIsTheDriverElseTheInterfaceName)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "twsysfs.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path net = pattern;
    std::filesystem::create_directories(net / "eth0" / "device");
    std::filesystem::create_directory_symlink("../../../bus/pci/drivers/e1000e", net / "eth0" / "device" / "driver");
    std::filesystem::create_directories(net / "tun0");

    EXPECT_EQ(adapterDescription(net, "eth0"), "e1000e");
    EXPECT_EQ(adapterDescription(net, "tun0"), "tun0");
    EXPECT_EQ(adapterDescription(net, "missing"), "missing");
    std::filesystem::remove_all(net);
}

TEST(NetworkAdaptersTest, ListsLinksWithoutLoopback)
{
    const auto adapters = listNetworkAdapters();
    ASSERT_TRUE(adapters.has_value());
    for (const NetworkAdapter& adapter : *adapters) {
        EXPECT_NE(adapter.interfaceName, "lo");
        EXPECT_FALSE(adapter.description.empty());
        EXPECT_LE(adapter.address.size(), 8u);
    }
}

} // namespace network_adapters_test
} // namespace tw::hostinfo
