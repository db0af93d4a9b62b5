/*
 * Checks the host report and the accessors of CHostInfo. Most tests replace the host lookup and
 * the system facts through HostInfoSources, so that the expected rows do not depend on the
 * machine; the last one compares the shared instance with uname. Objects made with product rows
 * are expected to give nine lines, those without to give six.
 */
#include "platform/hostinfo/HostInfo.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

namespace tw::hostinfo {
namespace host_info_test {

// Fixed facts in place of SystemFacts::local. Level 15 has no processor name of its own, so the
// report must show the plain number.
SystemFacts serverFacts()
{
    SystemFacts facts;
    facts.computerName = "AUTHHOST";
    facts.userName = "tarnwell";
    facts.operatingSystem = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
    facts.processor.architecture = kArchitectureIntel;
    facts.processor.level = 15;
    facts.processor.count = 4;
    return facts;
}

// Builds sources whose lookup returns the given host, or fails when it is nullopt. The lambda
// keeps a copy of the host but just the pointer to the counter, so the counter must outlive the
// object that uses the sources.
HostInfoSources fixedSources(std::optional<HostEntry> host, int* lookups = nullptr)
{
    HostInfoSources sources;
    sources.lookUpHost = [host, lookups] {
        if (lookups)
            ++*lookups;
        return host;
    };
    sources.systemFacts = serverFacts;
    return sources;
}

const ProductRows kProduct { "KOR Authorization Server v2.3", "KOR Authorization Server",
    "Tarnwell Authorization Server" };

// The report is empty before Collect, and a second Collect must not look the host up again, which
// the counter shows. Of the two addresses, the first is answered alone and the rest as the others.
TEST(HostInfoTest, ServerReportStartsWithTheProductRowsAndIsBuiltOnce)
{
    int lookups = 0;
    CHostInfo info(
        kProduct, fixedSources(HostEntry { "authhost.example", { "auth" }, { "10.0.0.5", "192.168.1.9" } }, &lookups));
    EXPECT_TRUE(info.ReportLines().empty());
    info.Collect();
    info.Collect();
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(info.ReportLines(),
        (std::vector<std::string> {
            "Product name ............: KOR Authorization Server v2.3",
            "Display name ............: KOR Authorization Server",
            "Service name ............: Tarnwell Authorization Server",
            "Computer name ...........: AUTHHOST",
            "User name ...............: tarnwell",
            "Operating system ........: Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)",
            "Processor architecture ..: Intel",
            "Processor level .........: 15",
            "Number of processors ....: 4",
        }));
    EXPECT_EQ(info.FirstAddress(), "10.0.0.5");
    EXPECT_EQ(info.OtherAddresses(), std::vector<std::string> { "192.168.1.9" });
    EXPECT_EQ(info.OfficialName(), "authhost.example");
    EXPECT_EQ(info.Aliases(), std::vector<std::string> { "auth" });
    EXPECT_EQ(info.GetComputerName(), "AUTHHOST");
    EXPECT_EQ(info.GetUserName(), "tarnwell");
}

TEST(HostInfoTest, WithoutNameResolutionTheSystemRowsAreStillBuilt)
{
    CHostInfo info(fixedSources(std::nullopt));
    EXPECT_TRUE(info.FirstAddress().empty());
    EXPECT_TRUE(info.OtherAddresses().empty());
    // Nine rows less the three product rows. ASSERT stops the test here, so that the index below
    // cannot run past the end.
    ASSERT_EQ(info.ReportLines().size(), 6u);
    EXPECT_EQ(info.ReportLines()[0], "Computer name ...........: AUTHHOST");
}

TEST(HostInfoTest, PrintReportEndsWithAnEmptyLine)
{
    CHostInfo info(kProduct, fixedSources(std::nullopt));
    std::vector<std::string> printed;
    info.PrintReport([&](const std::string& line) { printed.push_back(line); });
    // Nine report rows and the closing empty line make ten, with no Collect call before printing.
    ASSERT_EQ(printed.size(), 10u);
    EXPECT_EQ(printed.front(), info.ReportLines().front());
    EXPECT_EQ(printed.back(), "");
}

TEST(HostInfoTest, TheLiveInstanceNamesThisComputer)
{
    utsname names {};
    ASSERT_EQ(::uname(&names), 0);
    const CHostInfo& info = GetHostInfo();
    // The full node name is expected, not the form cut to 15 bytes that localComputerName gives.
    EXPECT_EQ(info.GetComputerName(), names.nodename);
    EXPECT_FALSE(info.GetUserName().empty());
    EXPECT_EQ(info.ReportLines().size(), 6u);
}

} // namespace host_info_test
} // namespace tw::hostinfo
