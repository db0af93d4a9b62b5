// The user-switch scopes on a real connection: which user's area the
// requests reach while a scope lasts, and what the session account and the
// settings store are told.

#include "console/connections/tests/AuthSvrTestBed.h"

#include "console/connections/AuthUserScope.h"
#include "console/connections/SessionAccountSwitch.h"
#include "console/connections/SettingsStoreMode.h"
#include "console/connections/SystemUserScope.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_scopes_test {

// Records what the scope asks of the session account.
class RecordingAccount final : public SessionAccountSwitch {
public:
    // The names stay in the order of the calls, so a test can tell the switch from the return: bob
    // first, then alice.
    void SetUserName(const QString& user) override { names << user; }
    bool LoadAccount() override
    {
        // Counted before the result is given, so a reload that is told to fail counts too.
        ++loads;
        return loadResult;
    }
    QStringList names;
    int loads = 0;
    bool loadResult = true;
};

// Starts local-only and not central, the state a system scope has to bring back.
class RecordingStore final : public SettingsStoreMode {
public:
    bool IsLocalOnly() const override { return localOnly; }
    void SetCentral(bool central) override
    {
        this->central = central;
        // Going central clears the local-only flag, and leaving central does not set it again. A
        // scope must therefore read the flag before it goes central and put it back itself.
        if (central)
            localOnly = false;
    }
    void SetLocalOnly(bool localOnly) override { this->localOnly = localOnly; }
    bool localOnly = true;
    bool central = false;
};

class AuthSvrScopesTest : public ::testing::Test {
protected:
    // The order matters: the server must run before the logon, and the logon registers alice, in
    // whose area the setting is then written. A fatal failure here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
        ASSERT_TRUE(m_client->RegSetString(m_key, QStringLiteral("alice's")));
    }

    // The value of the test setting in the area now registered.
    QString Value() { return m_client->RegGetString(m_key, QStringLiteral("none")); }

    AuthSvrTestBed m_bed;
    // Declared after the bed, which makes it, and so destroyed before it.
    std::unique_ptr<CAuthSvrClient> m_client = m_bed.MakeClient();
    const QString m_key = QStringLiteral("Owner");
};

TEST_F(AuthSvrScopesTest, AUserScopeWorksInTheOtherAreaAndRestores)
{
    // Outlives the scope below, whose end still calls it to go back to alice.
    RecordingAccount account;
    {
        CAuthUserScope scope(*m_client, account);
        EXPECT_TRUE(scope.SwitchTo(QStringLiteral("bob")));
        EXPECT_EQ(m_client->GetUserName(), QStringLiteral("bob"));
        // SetUp logged on with kComputer, "PC"; the scope registers bob with this machine's own
        // name instead.
        EXPECT_EQ(m_client->GetComputer(), CAuthSvrClient::LocalComputerName());
        // "none" is the default passed by Value(), so bob's area holds no such setting yet and
        // alice's is out of reach.
        EXPECT_EQ(Value(), QStringLiteral("none"));
        ASSERT_TRUE(m_client->RegSetString(m_key, QStringLiteral("bob's")));
        EXPECT_FALSE(scope.SwitchTo(QStringLiteral("carol"))) << "a scope switches once";
    }
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(Value(), QStringLiteral("alice's"));
    // One call for the switch and one for the return, each with a reload; the refused carol left
    // no trace.
    EXPECT_EQ(account.names, QStringList({ QStringLiteral("bob"), QStringLiteral("alice") }));
    EXPECT_EQ(account.loads, 2);

    // A second scope finds what the first one wrote, so "bob's" was kept in bob's own area.
    CAuthUserScope bob(*m_client, account);
    bob.SwitchTo(QStringLiteral("bob"));
    EXPECT_EQ(Value(), QStringLiteral("bob's"));
}

TEST_F(AuthSvrScopesTest, TheSameUserSwitchesNothingAnotherLetterCaseDoes)
{
    RecordingAccount account;
    {
        CAuthUserScope same(*m_client, account);
        // False alone does not tell "nothing to switch" from "switched, but the reload failed";
        // IsSwitched does.
        EXPECT_FALSE(same.SwitchTo(QStringLiteral("alice")));
        EXPECT_FALSE(same.IsSwitched());
    }
    EXPECT_TRUE(account.names.isEmpty());
    {
        CAuthUserScope upper(*m_client, account);
        // User names are compared by exact letters, so ALICE is a different user from alice here.
        upper.SwitchTo(QStringLiteral("ALICE"));
        EXPECT_TRUE(upper.IsSwitched());
        EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ALICE"));
    }
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(account.names, QStringList({ QStringLiteral("ALICE"), QStringLiteral("alice") }));
}

TEST_F(AuthSvrScopesTest, AFailedAccountReloadStillCountsAsSwitched)
{
    RecordingAccount account;
    account.loadResult = false;
    {
        CAuthUserScope scope(*m_client, account);
        // The false comes from the account reload; the connection is already registered as bob, so
        // the end of the scope must still bring alice back.
        EXPECT_FALSE(scope.SwitchTo(QStringLiteral("bob")));
        EXPECT_TRUE(scope.IsSwitched());
        EXPECT_EQ(m_client->GetUserName(), QStringLiteral("bob"));
    }
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
}

TEST_F(AuthSvrScopesTest, NestedScopesEndInReverseOrder)
{
    RecordingAccount account;
    RecordingStore store;
    {
        CAuthUserScope bob(*m_client, account);
        bob.SwitchTo(QStringLiteral("bob"));
        {
            // Each scope returns to the user it found: this one to bob, the outer one to alice.
            // Ending them in another order would leave the wrong user registered.
            CSystemUserScope system(*m_client, store);
            EXPECT_EQ(m_client->GetUserName(), QStringLiteral("System"));
        }
        EXPECT_EQ(m_client->GetUserName(), QStringLiteral("bob"));
    }
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
}

TEST_F(AuthSvrScopesTest, TheSystemScopeWorksCentrallyInTheSystemArea)
{
    RecordingStore store;
    {
        // This scope switches in its constructor; there is no SwitchTo to call.
        CSystemUserScope scope(*m_client, store);
        EXPECT_TRUE(scope.IsSwitched());
        EXPECT_EQ(m_client->GetUserName(), QStringLiteral("System"));
        EXPECT_TRUE(store.central);
        EXPECT_FALSE(store.localOnly);
        ASSERT_TRUE(m_client->RegSetString(m_key, QStringLiteral("system's")));
    }
    EXPECT_TRUE(store.localOnly) << "the local-only flag comes back";
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("alice"));
    EXPECT_EQ(Value(), QStringLiteral("alice's"));

    // Registering System by hand reaches the value written inside the scope, which shows where
    // that write went.
    m_client->RegisterUser(QStringLiteral("System"), kComputer);
    EXPECT_EQ(Value(), QStringLiteral("system's"));
    RecordingStore untouched;
    {
        // The connection is System's already, so the scope leaves the store at its starting values
        // and has nothing to undo at its end.
        CSystemUserScope scope(*m_client, untouched);
        EXPECT_FALSE(scope.IsSwitched());
    }
    EXPECT_FALSE(untouched.central);
    EXPECT_TRUE(untouched.localOnly);
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("System"));
}

} // namespace auth_svr_scopes_test
} // namespace tw::connections::testing
