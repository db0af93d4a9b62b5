/*
 * Checks processor facts, their texts and the operating system name against fixed kernel and
 * os-release text, then reads the live system once. The fixed inputs cover the fallbacks as well:
 * unknown machines, absent fields and empty text. The live test asserts just what holds on any
 * Linux host.
 */
#include "platform/hostinfo/SystemFacts.h"

#include <gtest/gtest.h>

namespace tw::hostinfo {
namespace system_facts_test {

// Two processors in the kernel's layout, with tabs before the colons. The "model name" line
// follows "model", and the first processor's block is the one that counts.
constexpr std::string_view kCpuInfo
    = "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\nmodel name\t: Intel(R) "
      "Xeon(R)\nstepping\t: 7\n\n"
      "processor\t: 1\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\nstepping\t: 7\n";

TEST(SystemFactsTest, ProcessorFactsFromTheKernel)
{
    const ProcessorFacts x86 = processorFactsFrom("x86_64", kCpuInfo, 2);
    EXPECT_EQ(x86.architecture, kArchitectureIntel);
    EXPECT_EQ(x86.count, 2u);
    EXPECT_EQ(x86.type, 586u);
    EXPECT_EQ(x86.level, 6u);
    // Model 85 is 0x55 and goes in the high byte, stepping 7 in the low byte.
    EXPECT_EQ(x86.revision, 0x5507u);
    // The type follows the family in the cpuinfo text, not the digits in the machine name: family
    // 4 gives 486.
    EXPECT_EQ(processorFactsFrom("i486", "cpu family\t: 4\n", 1).type, 486u);

    const std::pair<const char*, std::uint32_t> machines[] = {
        { "i686", kArchitectureIntel },
        { "mips64", kArchitectureMips },
        { "alpha", kArchitectureAlpha },
        { "ppc64le", kArchitecturePpc },
        { "aarch64", kArchitectureUnknown },
        { "i6860", kArchitectureUnknown },
    };
    for (const auto& [machine, architecture] : machines)
        EXPECT_EQ(processorFactsFrom(machine, "", 1).architecture, architecture) << machine;
    // The text does name family 6, but it is not read for a machine that is not Intel, so the
    // level keeps its default.
    EXPECT_EQ(processorFactsFrom("aarch64", kCpuInfo, 1).level, 0u);
}

TEST(SystemFactsTest, ProcessorTexts)
{
    // Levels beyond the named ones print as numbers. For MIPS just the low byte counts, 0x34 or
    // 52, and PowerPC puts a 6 before two digits, so 4 gives "604".
    const struct {
        std::uint32_t architecture;
        std::uint32_t level;
        const char* text;
    } cases[] = {
        { kArchitectureIntel, 3, "80386" },
        { kArchitectureIntel, 4, "80486" },
        { kArchitectureIntel, 5, "Pentium" },
        { kArchitectureIntel, 6, "Pentium Pro" },
        { kArchitectureIntel, 15, "15" },
        { kArchitectureMips, 0x1234, "R0052" },
        { kArchitectureAlpha, 21164, "21164" },
        { kArchitecturePpc, 4, "604" },
        { kArchitectureUnknown, 6, "Unknown" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(processorLevelText(c.architecture, c.level), c.text) << c.level;
    EXPECT_EQ(architectureText(kArchitectureIntel), "Intel");
    EXPECT_EQ(architectureText(kArchitectureMips), "MIPS");
    EXPECT_EQ(architectureText(kArchitectureAlpha), "Alpha");
    EXPECT_EQ(architectureText(kArchitecturePpc), "PPC");
    EXPECT_EQ(architectureText(9), "Unknown");
}

TEST(SystemFactsTest, OperatingSystemFromOsRelease)
{
    // The cases show that PRETTY_NAME wins even when it comes after NAME, that single quotes are
    // removed like double ones, that a missing VERSION leaves no trailing space, that escaped
    // quotes survive without their backslashes, and that empty text falls back to "Linux".
    const std::pair<const char*, const char*> cases[] = {
        { "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
            "Debian GNU/Linux 12 (bookworm)" },
        { "NAME='Alpine Linux'\nVERSION=3.19\n", "Alpine Linux 3.19" },
        { "# comment\nNAME=Plain\n", "Plain" },
        { "PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\"" },
        { "", "Linux" },
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(distributionName(text), name) << text;
    EXPECT_EQ(operatingSystemText("PRETTY_NAME=Debian\n", "Linux", "6.1.0-18-amd64"), "Debian (Linux 6.1.0-18-amd64)");
}

TEST(SystemFactsTest, LocalFactsAreFilledIn)
{
    const SystemFacts facts = SystemFacts::local();
    EXPECT_FALSE(facts.computerName.empty());
    EXPECT_FALSE(facts.userName.empty());
    // The distribution part differs between hosts, so just the kernel name in the parentheses is
    // looked for.
    EXPECT_NE(facts.operatingSystem.find("(Linux "), std::string::npos);
    EXPECT_GE(facts.processor.count, 1u);
}

} // namespace system_facts_test
} // namespace tw::hostinfo
