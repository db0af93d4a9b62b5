#include "platform/hostinfo/PlatformIdentity.h"

#include "testing/LimitedChild.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <optional>
#include <string>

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
        { "averyveryverylongname.example", "averyveryverylo" }, { "", "" },
        // The fifteenth byte is the first of the two of "Ã¶": the cut goes before it.
        { "b\xC3\xBCrorechner-k\xC3\xB6ln.example", "b\xC3\xBCrorechner-k" } };
    for (const auto& [host, name] : cases)
        EXPECT_EQ(computerNameFrom(host), name);
    EXPECT_FALSE(localComputerName().empty());
}

TEST(PlatformIdentityTest, ComputerNameOfTheKernelKeepsWholeCharacters)
{
    // The node name of a UTS namespace of its own (and a user namespace when
    // the test does not run as root), in a child, so that the machine's name
    // stays as it is.
    const std::string node = "b\xC3\xBCrorechner-k\xC3\xB6ln";
    const auto named = [&node] {
        const int flags = ::geteuid() == 0 ? CLONE_NEWUTS : CLONE_NEWUSER | CLONE_NEWUTS;
        return ::unshare(flags) == 0 && ::sethostname(node.data(), node.size()) == 0;
    };
    const std::optional<bool> whole
        = testsupport::RunsInLimitedChild(named, [] { return localComputerName() == "b\xC3\xBCrorechner-k"; });
    if (!whole)
        GTEST_SKIP() << "no UTS namespace for a node name here";
    EXPECT_TRUE(*whole);
}

} // namespace platform_identity_test
} // namespace tw::hostinfo
