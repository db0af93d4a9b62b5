/*
 * Tests the rights table, the privilege switch, the server choice and the account policy through
 * their public functions. The switch is checked against the thread's real capabilities, which must
 * be the same afterwards. The policy tests each make their own registry object before they open a
 * policy.
 */
#include <gtest/gtest.h>

#include "agentmodule/src/privileges/AccountPolicy.h"
#include "agentmodule/src/privileges/AccountServer.h"
#include "agentmodule/src/privileges/ProcessPrivileges.h"
#include "agentmodule/src/privileges/UserRightTable.h"
#include "platform/privileges/Privileges.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/LastErrorCode.h"
#include "testing/PrivateRegistry.h"

namespace privileges_module_test {

using namespace tw::quenra::privileges;

TEST(UserRightTableTest, RowsKeepTheirOrderAndTexts)
{
    const auto table = userRightTable();
    ASSERT_EQ(table.size(), 27U);
    EXPECT_EQ(table[0].internalName, "SeInteractiveLogonRight");
    EXPECT_FALSE(table[0].advanced);
    EXPECT_TRUE(table[1].advanced);
    // The misspelling is expected: scripts see this text as it stands.
    EXPECT_EQ(table[13].description, "Profile system perfomance");
    EXPECT_EQ(table[26].shortName, "Remote Shutdown");
    // Each internal name must also be known to the platform's rights, or the table would offer a
    // right that cannot be granted.
    for (const UserRight& row : table)
        EXPECT_TRUE(tw::rights::AccountRights::isKnownRight(row.internalName)) << row.internalName;
}

TEST(UserRightTableTest, AnyOfTheThreeNamesFindsTheRight)
{
    for (const char* name : { "Log on as a service", "Service Logon", "SeServiceLogonRight" })
        EXPECT_EQ(userRightInternalName(name), "SeServiceLogonRight") << name;
    // Only the case of the first letter differs, which is enough to miss the row.
    EXPECT_EQ(userRightInternalName("log on as a service"), "log on as a service");
    EXPECT_EQ(userRightShortName("SeShutdownPrivilege"), "Shutdown");
    EXPECT_EQ(userRightShortName("Debug programs"), "Debug");
    EXPECT_EQ(userRightShortName("Nothing"), "Nothing");
}

TEST(ProcessPrivilegesTest, KnownPrivilegesSwitchEvenWhenNotHeld)
{
    const auto before = tw::privileges::currentCapabilities();
    ASSERT_TRUE(before);
    {
        const EnabledPrivilege shutdown("SeShutdownPrivilege");
        EXPECT_TRUE(shutdown.enabled());
        EXPECT_EQ(shutdown.error(), 0U);
        // Declared second, so it ends first and puts back the state inside the outer switch, which
        // then restores the original one.
        const auto security = enableSecurityPrivilege();
        EXPECT_TRUE(security.enabled());
    }
    // Cleared so that the 1313 read below can only come from the failed switch.
    tw::winerror::SetLastError(0);
    {
        const EnabledPrivilege unknown("SeNoSuchPrivilege");
        EXPECT_FALSE(unknown.enabled());
        // 1313 is the Windows code for a privilege that does not exist.
        EXPECT_EQ(unknown.error(), 1313U);
    }
    // Read after the object is gone: the destructor of a failed switch leaves the last error
    // alone.
    EXPECT_EQ(tw::winerror::GetLastError(), 1313U);
    const auto after = tw::privileges::currentCapabilities();
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);
    // Runs even when the comparison above fails, so that later tests start with the original
    // capabilities.
    ASSERT_TRUE(tw::privileges::restoreCapabilities(*before));
}

TEST(AccountServerTest, TheChoiceKeepsThisComputer)
{
    AccountServer server;
    EXPECT_FALSE(server.chosen());
    server.select();
    server.select();
    EXPECT_TRUE(server.chosen());
    EXPECT_TRUE(server.server().empty());
}

TEST(AccountPolicyTest, RightsOfAnAccountRoundTrip)
{
    tw::testsupport::PrivateRegistry registry;
    std::optional<tw::rights::AccountRights> policy;
    ASSERT_EQ(openPolicy(nullptr, 0x810, policy), 0U);
    ASSERT_TRUE(policy);
    const auto everyone = findAccountSid(nullptr, "Everyone");
    ASSERT_TRUE(everyone);
    EXPECT_EQ(everyone->toString(), "S-1-1-0");

    EXPECT_EQ(setPrivilegeOnAccount(*policy, *everyone, userRightInternalName("Debug programs"), true), 0U);
    EXPECT_EQ(setPrivilegeOnAccount(*policy, *everyone, userRightInternalName("Batch Logon"), true), 0U);
    // The rights come back in the order they were granted; in the table, the batch right stands
    // before the debug right.
    EXPECT_EQ(*policy->rightsOf(*everyone), (std::vector<std::string> { "SeDebugPrivilege", "SeBatchLogonRight" }));
    EXPECT_EQ(setPrivilegeOnAccount(*policy, *everyone, "SeDebugPrivilege", false), 0U);
    EXPECT_EQ(*policy->rightsOf(*everyone), (std::vector<std::string> { "SeBatchLogonRight" }));
    // Passed on without translation, the unknown text is refused by the policy itself.
    EXPECT_EQ(setPrivilegeOnAccount(*policy, *everyone, "Debug programs typed wrongly", true), 1313U);
}

TEST(AccountPolicyTest, OtherComputersAndUnknownAccountsAreRefused)
{
    tw::testsupport::PrivateRegistry registry;
    std::optional<tw::rights::AccountRights> policy;
    EXPECT_EQ(openPolicy("\\\\ELSEWHERE", 0x800, policy), 1722U);
    // The failed open, with the Windows code for an unavailable RPC server, leaves no policy.
    EXPECT_FALSE(policy);
    EXPECT_EQ(openPolicy("", 0x800, policy), 0U);
    EXPECT_TRUE(policy);
    EXPECT_FALSE(findAccountSid(nullptr, "no-such-account-tw"));
    // "Everyone" is found on this computer, so the computer's name alone causes the refusal.
    EXPECT_FALSE(findAccountSid("ELSEWHERE", "Everyone"));
    EXPECT_TRUE(findAccountSid(tw::secdesc::localDomainName().c_str(), "Everyone"));
}

} // namespace privileges_module_test
