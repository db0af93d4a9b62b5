/*
 * Checks the name table, and then switching and restoring against the real capabilities of the
 * thread that runs the tests. Expected sets are computed from a state read at the start of each
 * test and not written as constants, so the result does not depend on the account.
 */
#include "platform/privileges/Privileges.h"

#include <gtest/gtest.h>
#include <linux/capability.h>

namespace privileges_test {

using namespace tw::privileges;

constexpr std::uint64_t cap(int number)
{
    return std::uint64_t { 1 } << number;
}

TEST(PrivilegesTest, NamesMapOntoCapabilities)
{
    struct Row {
        const char* name;
        std::uint64_t capabilities;
    };
    const Row rows[] = {
        { "SeDebugPrivilege", cap(CAP_SYS_PTRACE) },
        { "SeShutdownPrivilege", cap(CAP_SYS_BOOT) },
        { "SeRemoteShutdownPrivilege", cap(CAP_SYS_BOOT) },
        { "SeBackupPrivilege", cap(CAP_DAC_READ_SEARCH) },
        { "SeRestorePrivilege", cap(CAP_DAC_OVERRIDE) | cap(CAP_CHOWN) | cap(CAP_FOWNER) },
        { "SeSystemtimePrivilege", cap(CAP_SYS_TIME) },
        { "SeSecurityPrivilege", cap(CAP_AUDIT_CONTROL) },
        { "SeChangeNotifyPrivilege", 0 },
    };
    // The optional is compared with the mask itself, so the row with 0 passes only if the name is
    // found.
    for (const Row& row : rows)
        EXPECT_EQ(privilegeCapabilities(row.name), row.capabilities) << row.name;
    // Covers a name that is no privilege in the table, wrong case, the empty name and a name
    // without prefix and suffix.
    for (const char* notPrivilege : { "SeServiceLogonRight", "sedebugprivilege", "", "Debug" })
        EXPECT_FALSE(privilegeCapabilities(notPrivilege)) << notPrivilege;
}

TEST(PrivilegesTest, UnknownNamesFail)
{
    const auto result = setPrivilege("SeNoSuchPrivilege", true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.status().code(), 1313);
}

// Runs as root and unprivileged: only capabilities the thread is permitted
// to use can move, and a privilege not held still succeeds.
TEST(PrivilegesTest, SwitchingAndRestoringFollowThePermittedSet)
{
    const auto before = currentCapabilities();
    ASSERT_TRUE(before) << before.status().message();
    const std::uint64_t ptrace = cap(CAP_SYS_PTRACE);

    const auto disabled = setPrivilege("SeDebugPrivilege", false);
    ASSERT_TRUE(disabled) << disabled.status().message();
    // The returned state must be the one before the change, even where the call lowered a bit.
    EXPECT_EQ(*disabled, *before);
    EXPECT_EQ(currentCapabilities()->effective, before->effective & ~ptrace);

    const auto enabled = setPrivilege("SeDebugPrivilege", true);
    ASSERT_TRUE(enabled);
    // The bit comes back if it is permitted, even when it was not effective at the start.
    EXPECT_EQ(currentCapabilities()->effective, (before->effective & ~ptrace) | (before->permitted & ptrace));

    // Lowered once more so that, where the bit was effective at first, the restore has something
    // to put back. Comparing whole states also shows that the other two sets are unchanged.
    ASSERT_TRUE(setPrivilege("SeDebugPrivilege", false));
    ASSERT_TRUE(restoreCapabilities(*before));
    EXPECT_EQ(*currentCapabilities(), *before);
}

TEST(PrivilegesTest, PrivilegesWithoutCapabilitiesChangeNothing)
{
    const auto before = currentCapabilities();
    ASSERT_TRUE(before);
    // With a mask of 0 both directions compute the effective set they started from.
    ASSERT_TRUE(setPrivilege("SeChangeNotifyPrivilege", true));
    ASSERT_TRUE(setPrivilege("SeMachineAccountPrivilege", false));
    EXPECT_EQ(*currentCapabilities(), *before);
}

} // namespace privileges_test
