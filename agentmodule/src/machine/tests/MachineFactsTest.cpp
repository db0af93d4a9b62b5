/*
 * Checks the facts a script can read about its computer: the joining of two 32-bit halves,
 * interval and timestamp arithmetic, system facts and the search for a domain controller.
 */
#include "agentmodule/src/machine/MachineFacts.h"

#include <gtest/gtest.h>

#include "testing/EnvironmentOverride.h"

namespace tw::quenra::machine {
namespace machine_facts_test {

TEST(MachineFactsTest, String64Rows)
{
    // The result is high * 4294967296 + low, so "1" and "0" give 4294967296. A half of "-1" has
    // all 32 bits set, and "abc" reads as 0.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        { "1", "0", "4294967296" },
        { "0", "-1", "4294967295" },
        { "-1", "-1", "18446744073709551615" },
        { "abc", "7", "7" },
        // A half given as the unsigned 32-bit value a script holds for a
        // DWORD of 2^31 and above is its own bit pattern, not clamped to
        // 2147483647; beyond 32 bits either way it is clamped.
        { "0", "4294967295", "4294967295" },
        { "4294967295", "4294967295", "18446744073709551615" },
        { "2147483648", "0", "9223372036854775808" },
        { "0", "4294967296", "4294967295" },
        { "0", "-2147483649", "2147483648" },
    };
    for (const auto& [high, low, text] : rows)
        EXPECT_EQ(String64(high, low), text) << high << " " << low;
}

TEST(MachineFactsTest, IntervalsAndTimestamps)
{
    IntervalTimer timer;
    EXPECT_EQ(timer.ElapsedMilliseconds(), 0);
    timer.Start(IntervalTimer::Mark(std::chrono::milliseconds(10900)));
    // An end not yet marked counts as 0, so the difference is 0 - 10900; with the end set it is
    // 12100 - 10900 = 1200.
    EXPECT_EQ(timer.ElapsedMilliseconds(), -10900);
    timer.End(IntervalTimer::Mark(std::chrono::milliseconds(12100)));
    EXPECT_EQ(timer.ElapsedMilliseconds(), 1200);
    // The first number is split into its upper and lower 16 bits, and 999 is 03E7 in hexadecimal.
    EXPECT_EQ(TimestampText({ 0x12345678, 999 }), "1234-5678-03E7");
    EXPECT_EQ(TimestampText({ 0, 0 }), "0000-0000-0000");
}

TEST(MachineFactsTest, FactsOfThisComputer)
{
    EXPECT_TRUE(OsVersionText().starts_with("Windows NT ")) << OsVersionText();
    EXPECT_EQ(OsVersionText().back(), ' ');
    EXPECT_GE(NumProcessors(), 1);
    EXPECT_FALSE(UserName().empty());
}

TEST(MachineFactsTest, ADomainWithoutControllersIsNoDomain)
{
    testsupport::EnvironmentOverride environment;
    // The top-level name "invalid" is reserved and never resolves; one attempt of one second keeps
    // the failing lookup short.
    environment.set("LOCALDOMAIN", "tarnwell.invalid");
    environment.set("RES_OPTIONS", "timeout:1 attempts:1");
    const Result<DomainController> found = FindDomainController();
    ASSERT_FALSE(found.isOk());
    EXPECT_EQ(found.status().code(), 1355);
}

} // namespace machine_facts_test
} // namespace tw::quenra::machine
