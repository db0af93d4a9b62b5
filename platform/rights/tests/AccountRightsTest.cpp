/*
 * Exercises the rights store through its public calls: round trips, concurrent changes, empty
 * answers, refused names and the choice of computer. The tests reach the store through the default
 * machine registry and count on it holding no rights at the start. Error codes are compared as
 * plain numbers, which pins the values callers see.
 */
#include "platform/rights/AccountRights.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/security/Accounts.h"
#include "testing/PrivateRegistry.h"
#include "testing/ProcessesAtOnce.h"

namespace account_rights_test {

using tw::rights::AccountRights;
using tw::secdesc::Sid;

class AccountRightsTest : public ::testing::Test {
protected:
    tw::testsupport::PrivateRegistry m_registry;
    Sid m_alice = tw::secdesc::userSid(1000);
    Sid m_staff = tw::secdesc::groupSid(50);

    // Each call opens a new object, so successive calls share nothing but what the registry holds.
    AccountRights policy() const { return *AccountRights::open(""); }
};

TEST_F(AccountRightsTest, RightsRoundTripThroughTheMachineRegistry)
{
    ASSERT_TRUE(policy().add(m_alice, "SeServiceLogonRight"));
    ASSERT_TRUE(policy().add(m_alice, "SeDebugPrivilege"));
    // The repeated grant must neither add a second entry nor move the right behind
    // SeDebugPrivilege in the order expected below.
    ASSERT_TRUE(policy().add(m_alice, "SeServiceLogonRight"));
    ASSERT_TRUE(policy().add(m_staff, "SeDebugPrivilege"));

    // A second policy object reads the same stored rights.
    EXPECT_EQ(*policy().rightsOf(m_alice), (std::vector<std::string> { "SeServiceLogonRight", "SeDebugPrivilege" }));
    EXPECT_EQ(*policy().accountsWith("SeDebugPrivilege"), (std::vector<Sid> { m_alice, m_staff }));
    EXPECT_EQ(*policy().accountsWith("SeServiceLogonRight"), (std::vector<Sid> { m_alice }));
    // The SID of user 1000 names the key, which pins the stored layout as well as the answers.
    EXPECT_TRUE(tw::registry::Registry::localMachine().keyExists("SECURITY\\Policy\\Accounts\\S-1-22-1-1000"));

    ASSERT_TRUE(policy().remove(m_alice, "SeDebugPrivilege"));
    EXPECT_EQ(*policy().rightsOf(m_alice), (std::vector<std::string> { "SeServiceLogonRight" }));
    EXPECT_EQ(*policy().accountsWith("SeDebugPrivilege"), (std::vector<Sid> { m_staff }));
}

// Writers in several processes at once, each granting and removing a right
// of its own to one account again and again, the grant last: every grant
// reports success, and the account holds every right afterwards.
TEST_F(AccountRightsTest, ChangesFromSeveralProcessesAtOnceAreAllKept)
{
    // One right per writer, indexed by its number. A removal may take the account's last right and
    // with it the key, just as another writer grants.
    static constexpr const char* kRights[]
        = { "SeDebugPrivilege", "SeBackupPrivilege", "SeServiceLogonRight", "SeBatchLogonRight" };
    constexpr int kChanges = 60;
    EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(4, [&](int writer) {
        bool done = true;
        for (int change = 0; change < kChanges; ++change) {
            // The call stands before "&& done" so that it still runs after an earlier failure.
            done = policy().add(m_alice, kRights[writer]).isOk() && done;
            // The last round skips the removal: 60 grants and 59 removals leave the right held.
            if (change + 1 < kChanges)
                done = policy().remove(m_alice, kRights[writer]).isOk() && done;
        }
        return done;
    })) << "every change reports success";
    // The order depends on how the writers interleave, so only membership is checked.
    const auto held = policy().rightsOf(m_alice);
    ASSERT_TRUE(held);
    for (const char* right : kRights)
        EXPECT_NE(std::find(held->begin(), held->end(), right), held->end()) << right;
}

TEST_F(AccountRightsTest, AccountsWithoutRightsAreReportedAsSuch)
{
    EXPECT_EQ(policy().rightsOf(m_alice).status().code(), 2);
    EXPECT_EQ(policy().accountsWith("SeShutdownPrivilege").status().code(), 259);
    ASSERT_TRUE(policy().add(m_alice, "SeShutdownPrivilege"));
    ASSERT_TRUE(policy().remove(m_alice, "SeShutdownPrivilege"));
    // The first removal took the key along with its last right, so this one finds neither and must
    // still succeed.
    ASSERT_TRUE(policy().remove(m_alice, "SeShutdownPrivilege"));
    EXPECT_EQ(policy().rightsOf(m_alice).status().code(), 2);
    EXPECT_FALSE(tw::registry::Registry::localMachine().keyExists("SECURITY\\Policy\\Accounts\\S-1-22-1-1000"));
}

TEST_F(AccountRightsTest, OnlyKnownRightsAreAccepted)
{
    // In turn: an unknown name in the usual form, a real privilege in the wrong case, a fragment
    // of one, and an empty name.
    for (const char* right : { "SeNoSuchRight", "sedebugprivilege", "Debug", "" }) {
        SCOPED_TRACE(right);
        EXPECT_EQ(policy().add(m_alice, right).code(), 1313);
        // An unknown name is refused even though removing a known right that is not held succeeds.
        EXPECT_EQ(policy().remove(m_alice, right).code(), 1313);
        EXPECT_EQ(policy().accountsWith(right).status().code(), 1313);
    }
    // The two logon rights come from the fixed list, the privilege from the privilege lookup, so
    // both sources are covered.
    EXPECT_TRUE(AccountRights::isKnownRight("SeInteractiveLogonRight"));
    EXPECT_TRUE(AccountRights::isKnownRight("SeDenyNetworkLogonRight"));
    EXPECT_TRUE(AccountRights::isKnownRight("SeTcbPrivilege"));
}

TEST_F(AccountRightsTest, OnlyThisComputersPolicyOpens)
{
    const std::string local = tw::secdesc::localDomainName();
    std::string lower = local;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& server : { std::string(), local, "\\\\" + local, lower + ".example.org" })
        EXPECT_TRUE(AccountRights::open(server)) << server;
    EXPECT_EQ(AccountRights::open("\\\\SOMEWHERE-ELSE").status().code(), 1722);
}

} // namespace account_rights_test
