/*
 * Checks how a session is put together from the definitions on a server: first the account, then
 * its profile, then its tokens, since the later loads work from what the earlier ones found. The
 * fixture saves accounts, profiles and tokens through lists of their own, and the session under
 * test reads them from the server. Results are looked for in three places: the session's getters,
 * the recorded error boxes and the log. A refused load returns false and leaves one box.
 */
#include "console/access/SessionAccount.h"
#include "console/access/AccessProfiles.h"
#include "console/access/AccountDigest.h"
#include "console/access/MasterProfile.h"
#include "console/access/UserAccounts.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace session_account_test {

// A base name makes the account a mirror of that base; without one the type keeps its default.
CUserAccount Account(const QString& name, const QString& profile, const QString& base = QString())
{
    CUserAccount account;
    account.SetUserName(name);
    account.SetProfile(profile);
    if (!base.isEmpty()) {
        account.SetAccountType(CUserAccount::kMirror);
        account.SetBaseAccount(base);
    }
    return account;
}

CAccessProfile Profile(const QString& title, std::initializer_list<int> granted, const QStringList& tokens)
{
    CAccessProfile profile;
    // One '0' per privilege switches them off to begin with, so exactly the numbers in granted end
    // up on.
    profile.Set(title, QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
    for (const int number : granted)
        profile.SetPrivilege(number, true);
    profile.SetTokens(tokens);
    return profile;
}

class SessionAccountTest : public definitions::test::DefinitionServerFixture {
protected:
    // The accounts cover a plain user, a mirror with a base, a mirror whose base is missing, an
    // account without a profile, and one whose agent definitions point to a missing account.
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        CUserAccounts accounts(m_services);
        accounts.Add(Account(QStringLiteral("J\u00f6rg"), QStringLiteral("Operators")));
        accounts.Add(Account(QStringLiteral("mirror"), QStringLiteral("Nothing"), QStringLiteral("j\u00d6rg")));
        accounts.Add(Account(QStringLiteral("orphan"), QStringLiteral("Operators"), QStringLiteral("gone")));
        accounts.Add(Account(QStringLiteral("none"), QStringLiteral("<none>")));
        CUserAccount agents = Account(QStringLiteral("agents"), QStringLiteral("Operators"));
        agents.SetAgentDefinitionsType(1);
        agents.SetAgentDefinitionsAccount(QStringLiteral("missing"));
        accounts.Add(agents);
        CAccessProfiles profiles(m_services);
        // The profile lists T1 and a token that is not defined, while T1 and T2 are saved below.
        // T1 is the one name on both sides, so it alone may reach the session.
        profiles.Add(Profile(
            QStringLiteral("Operators"), { 1, 2, 24 }, { QStringLiteral("T1"), QStringLiteral("T3 (no such token)") }));
        CAccountTokens tokens(m_services);
        for (const char* title : { "T1", "T2" }) {
            CAccountToken token;
            token.SetTitle(QString::fromLatin1(title));
            tokens.Add(token);
        }
        QString error;
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error) && tokens.Save(error)) << error.toStdString();
        m_log.reset(); // the old capture unregisters before the new one registers
        // Whatever the set-up logged stays out of the new capture, so the tests can count the
        // session's own entries.
        m_log = std::make_unique<tw::test::LogCapture>();
    }

    tw::test::RecordedBoxes m_boxes;
    // Members are constructed in the order of their declaration and the session takes m_boxes, so
    // the recorder has to stand above it.
    CSessionAccount m_session { m_services, *m_client, m_boxes };
};

TEST_F(SessionAccountTest, TheSessionLoadsAccountProfileAndTokens)
{
    m_session.SetUserName(QStringLiteral("J\u00d6RG"));
    EXPECT_EQ(m_services.GetSessionUserName(), QStringLiteral("J\u00d6RG")) << "the stamps' user";
    ASSERT_TRUE(m_session.LoadAccount(true));
    // The mirror test makes the same LoadAccount(true) call and must not get this right.
    EXPECT_TRUE(m_session.GetAccount().GetManageOwnSettings());
    ASSERT_TRUE(m_session.LoadSessionProfile());
    ASSERT_TRUE(m_session.LoadSessionTokens());
    EXPECT_EQ(m_session.GetProfileName(), QStringLiteral("Operators"));
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(24));
    EXPECT_TRUE(m_session.HasPrivilege(shell::Privilege::OverrideAccessControl));
    EXPECT_FALSE(m_session.HasPrivilege(shell::Privilege::DefineServers));
    EXPECT_EQ(m_session.DumpTokens(), (QStringList { QStringLiteral("Token = T1"), QStringLiteral("Id    = T1") }));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Loaded account \"J\u00d6RG\".")).size(), 1u);
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Loaded profile \"Operators\".")).size(), 1u);
    // The count of 2 is that of the names in the profile, including the one without a definition;
    // the dump above lists the single token that was found.
    const auto tokens = m_log->WithTitle(QStringLiteral("Loaded 2 token(s)"));
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens.front()->GetLines(), (QStringList { QStringLiteral("T1"), QStringLiteral("T3 (no such token)") }));
}

// With an enabled master a privilege stays on when both profiles grant it: "Operators" has 1, 2
// and 24, the master has 2, so 2 is left. Tokens are not capped, and the profile keeps its two
// although the master lists none.
TEST_F(SessionAccountTest, AnEnabledMasterCapsTheProfile)
{
    QString error;
    ASSERT_TRUE(CMasterProfile(true, Profile(QStringLiteral("Master Profile"), { 2 }, {})).Save(m_services, error))
        << error.toStdString();
    m_session.SetUserName(QStringLiteral("J\u00f6rg"));
    ASSERT_TRUE(m_session.LoadAccount(false));
    ASSERT_TRUE(m_session.LoadSessionProfile());
    EXPECT_FALSE(m_session.GetAccessProfile().HasPrivilege(1));
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(2));
    EXPECT_FALSE(m_session.GetAccessProfile().HasPrivilege(24));
    EXPECT_TRUE(m_session.HasPrivilege(shell::Privilege::SaveDisplays));
    EXPECT_FALSE(m_session.HasPrivilege(shell::Privilege::GenerateReports));
    EXPECT_EQ(m_session.GetAccessProfile().GetTokens().size(), 2);
    EXPECT_TRUE(m_session.GetMasterProfile().IsEnabled());

    // This master grants nothing, so privilege 24 can come back only if its disabled state is
    // respected. The account is not loaded again, which shows that LoadSessionProfile reads the
    // master anew.
    ASSERT_TRUE(CMasterProfile(false, Profile(QStringLiteral("Master Profile"), {}, {})).Save(m_services, error));
    ASSERT_TRUE(m_session.LoadSessionProfile());
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(24));
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Loaded master profile (disabled)")).size(), 1u);
}

TEST_F(SessionAccountTest, AMirrorTakesItsBaseAccountsProfile)
{
    m_session.SetUserName(QStringLiteral("mirror"));
    ASSERT_TRUE(m_session.LoadAccount(true));
    // The effective account is the base, while GetAccount still gives the mirror itself, as the
    // own-settings check on the next line relies on.
    EXPECT_EQ(m_session.GetEffectiveAccount().GetUserName(), QStringLiteral("J\u00f6rg"));
    EXPECT_FALSE(m_session.GetAccount().GetManageOwnSettings());
    ASSERT_TRUE(m_session.LoadSessionProfile());
    EXPECT_EQ(m_session.GetProfileName(), QStringLiteral("Operators"));
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Loaded account \"mirror\" (mirrored to \"J\u00f6rg\").")).size(), 1u);
}

TEST_F(SessionAccountTest, FailuresAreShownAndStopTheLoad)
{
    struct Case {
        const char* user;
        bool accountLoads;
        QString box;
    };
    const QString gone = QStringLiteral("\n \nThe mirrored account cannot be found.");
    // The account "agents" is no mirror and its name is found; its load fails on the agent
    // definitions account, under another caption. The account "none" does load, and the failure
    // comes with the profile step.
    const Case cases[] = {
        { "nobody", false, QStringLiteral("error:Load Account|The account \"nobody\" cannot be found.") },
        { "orphan", false,
            QStringLiteral("error:Load Account|This account \"orphan\" is mirrored to \"gone\".") + gone },
        { "agents", false,
            QStringLiteral("error:Agent Definitions|This account \"agents\" is mirrored to \"missing\".") + gone },
        { "none", true, QStringLiteral("error:Profile|Access profile not defined for this account.") },
    };
    for (const Case& c : cases) {
        tw::test::RecordedBoxes boxes;
        // A new session and recorder per row keep the boxes of one user apart from the next.
        CSessionAccount session(m_services, *m_client, boxes);
        session.SetUserName(QString::fromLatin1(c.user));
        EXPECT_EQ(session.LoadAccount(), c.accountLoads) << c.user;
        if (c.accountLoads) {
            EXPECT_FALSE(session.LoadSessionProfile()) << c.user;
        }
        EXPECT_EQ(boxes.boxes(), QStringList { c.box }) << c.user;
    }
}

} // namespace session_account_test
} // namespace tw::access
