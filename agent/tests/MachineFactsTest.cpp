// The system-information lines of the agent's machine information.

#include "agent/MachineFacts.h"

#include <gtest/gtest.h>

namespace tw::agent {
namespace machine_facts_test {

// Checks the text lines that describe the agent's machine: first the parsing and formatting
// helpers with fixed input, then LocalMachineInfo on the real host. Since the host's values vary,
// that last test looks only at stable parts of the lines.
TEST(MachineFactsTest, MemoryIsReadFromMeminfo)
{
    EXPECT_EQ(MemTotalKilobytes("MemTotal:       16318236 kB\nMemFree:  1 kB\n"), 16318236u);
    EXPECT_EQ(MemTotalKilobytes("MemFree: 5 kB\nMemTotal: 42 kB\n"), 42u);
    // The key must match from the start of a line, and a value without digits gives nullopt rather
    // than 0.
    EXPECT_EQ(MemTotalKilobytes("XMemTotal: 42 kB\n"), std::nullopt);
    EXPECT_EQ(MemTotalKilobytes("MemTotal: none\n"), std::nullopt);
    EXPECT_EQ(MemTotalKilobytes(""), std::nullopt);
}

TEST(MachineFactsTest, HardwareAndConfigurationLines)
{
    // Free space is given in bytes: 51234 shifted left by 20 bits reads as 51234 MB.
    EXPECT_EQ(HardwareLine("x86_64", 8, 16318236, std::uint64_t(51234) << 20),
        "x86_64, 8 processors, 16318236 kB memory, 51234 MB free on /");
    // Unknown memory and disk space drop their parts of the line.
    EXPECT_EQ(HardwareLine("aarch64", 1, std::nullopt, std::nullopt), "aarch64, 1 processor");
    EXPECT_EQ(ConfigurationLine(AgentMode::Windows, 0x30000002, "not installed"),
        "windows mode, type 30000002, service not installed");
}

TEST(MachineFactsTest, TheLocalMachineHasFiveLines)
{
    const MachineRequest request { true, 12, std::chrono::system_clock::now() };
    const MachineInfo info = LocalMachineInfo(AgentMode::Unix, 0x30008004, request);
    ASSERT_EQ(info.systemInfo.size(), 5u);
    EXPECT_NE(info.systemInfo[0].find("Linux"), std::string::npos) << info.systemInfo[0];
    EXPECT_NE(info.systemInfo[1].find("processor"), std::string::npos) << info.systemInfo[1];
    // Finding the text at position 0 makes this a prefix test.
    EXPECT_EQ(info.systemInfo[2].rfind("Tarnwell agent ", 0), 0u);
    EXPECT_EQ(info.systemInfo[3].rfind("unix mode, type 30008004, service ", 0), 0u);
    EXPECT_FALSE(info.systemInfo[4].empty());
    EXPECT_FALSE(info.computer.empty());
    EXPECT_EQ(info.tracing, 1u);
    EXPECT_EQ(info.socket, 12u);
}

} // namespace machine_facts_test
} // namespace tw::agent
