#include "platform/hostinfo/PlatformIdentity.h"

#include <gtest/gtest.h>

namespace tw::hostinfo {
namespace platform_identity_test {

TEST(PlatformIdentityTest, VersionFromTheKernelRelease)
{
    struct Case {
        const char* release;
        unsigned major, minor, build;
    };
    const Case cases[] = { { "6.1.0-18-amd64", 6, 1, 0 }, { "5.15.133.1-microsoft-standard-WSL2", 5, 15, 133 },
        { "4.19", 4, 19, 0 }, { "", 0, 0, 0 }, { "x.1.2", 0, 0, 0 }, { "3.10.0.957", 3, 10, 0 } };
    for (const Case& c : cases) {
        const PlatformVersion version = platformVersionFrom(c.release);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.build, c.build) << c.release;
    }
    EXPECT_GT(localPlatformVersion().major, 0u);
}

TEST(PlatformIdentityTest, ComputerNameIsTheFirstLabelCut)
{
    const std::pair<const char*, const char*> cases[] = { { "db-01.example.com", "db-01" }, { "plain", "plain" },
        { "averyveryverylongname.example", "averyveryverylo" }, { "", "" } };
    for (const auto& [host, name] : cases)
        EXPECT_EQ(computerNameFrom(host), name);
    EXPECT_FALSE(localComputerName().empty());
}

} // namespace platform_identity_test
} // namespace tw::hostinfo
