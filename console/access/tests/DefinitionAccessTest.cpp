/*
 * Checks how access lines of a definition become edit and execute rights. The first test covers a
 * single line, parsed from text and built back into it. The others hand lists of lines to
 * CDefinitionAccess together with a session, a user name and tokens, and read the two rights that
 * result. The last one saves an account and its profile and loads them into the session, because
 * the override comes from there and not from the lines.
 */
#include "console/access/DefinitionAccess.h"
#include "console/access/AccessControlEntry.h"
#include "console/access/AccessProfiles.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace definition_access_test {

TEST(AccessControlEntryTest, LinesParseAndBuild)
{
    const CAccessControlEntry everybody(QStringLiteral("User=[* Everybody *] Access=[Execute]"));
    EXPECT_TRUE(everybody.IsUser());
    EXPECT_TRUE(everybody.IsEverybody());
    EXPECT_EQ(everybody.GetLevel(), CAccessControlEntry::kExecute);
    const CAccessControlEntry token(QStringLiteral("Token=[Helpdesk :: Reset] Access=[Edit + Execute]"));
    EXPECT_TRUE(token.IsToken());
    EXPECT_EQ(token.GetName(), QStringLiteral("Helpdesk :: Reset"));
    EXPECT_EQ(token.GetLevel(), CAccessControlEntry::kEditExecute);
    // The text of an unknown level is kept as written, while its level counts as none.
    const CAccessControlEntry full(QStringLiteral("User=[bob] Access=[Full]"));
    EXPECT_EQ(full.GetLevelText(), QStringLiteral("Full"));
    EXPECT_EQ(full.GetLevel(), CAccessControlEntry::kNone);
    const CAccessControlEntry broken(QStringLiteral("User bob Execute"));
    EXPECT_TRUE(broken.GetName().isEmpty());

    // The number 2 is written as "Edit + Execute". The 7 in the next check is no known level and
    // is written as "None", so a bad number never yields rights here.
    EXPECT_EQ(CAccessControlEntry(CAccessControlEntry::kToken, QStringLiteral("T"), 2).GetText(),
        QStringLiteral("Token=[T] Access=[Edit + Execute]"));
    EXPECT_EQ(CAccessControlEntry(CAccessControlEntry::kUser, QStringLiteral("a"), 7).GetText(),
        QStringLiteral("User=[a] Access=[None]"));
    EXPECT_EQ(
        CAccessControlEntry(CAccessControlEntry::kUser, QStringLiteral("a"), QStringLiteral("Execute")).GetLevel(),
        CAccessControlEntry::kExecute);
}

class DefinitionAccessTest : public definitions::test::DefinitionServerFixture {
protected:
    // Prepares one token with an enabled key and one key whose enabled flag is left at its
    // default, which the "disabled key" case expects to give no rights. The token is added last,
    // once both keys are in it.
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        CAccountToken helpdesk;
        helpdesk.SetTitle(QStringLiteral("Helpdesk token"));
        helpdesk.SetId(QStringLiteral("Helpdesk"));
        CTokenKey reset;
        reset.SetName(QStringLiteral("Reset"));
        reset.SetEnabled(true);
        helpdesk.AddKey(reset);
        CTokenKey wipe;
        wipe.SetName(QStringLiteral("Wipe"));
        helpdesk.AddKey(wipe);
        m_tokens.Add(helpdesk);
    }

    tw::test::RecordedBoxes m_boxes;
    CSessionAccount m_session { m_services, *m_client, m_boxes };
    CAccountTokens m_tokens { m_services };
    // Stays empty, for the cases in which the user holds no token.
    CAccountTokens m_noTokens { m_services };
};

// One row of the table: the lines in their order, the user they are judged for, whether the
// Helpdesk token is held, and the two expected rights.
struct AccessCase {
    const char* name;
    QStringList lines;
    const char* user;
    bool withTokens;
    bool edit;
    bool execute;
};

// An empty list allows everything, but a list in which no line applies allows nothing. Lines are
// taken in order: a later "None" for bob removes what Everybody got, while a later "Execute" for
// Everybody leaves bob's earlier edit right in place. "* Everybody *" has its meaning only on a
// User line, and a line without brackets must not match the empty user name.
TEST_F(DefinitionAccessTest, TheLastApplyingLineWins)
{
    const QString everybodyEdit = QStringLiteral("User=[* Everybody *] Access=[Edit + Execute]");
    const QString everybodyExecute = QStringLiteral("User=[* Everybody *] Access=[Execute]");
    const AccessCase cases[] = {
        { "empty list", {}, "ann", false, true, true },
        { "only ann", { QStringLiteral("User=[ann] Access=[Execute]") }, "ann", false, false, true },
        { "only ann, bob", { QStringLiteral("User=[ann] Access=[Execute]") }, "bob", false, false, false },
        { "everybody then bob none", { everybodyEdit, QStringLiteral("User=[bob] Access=[None]") }, "bob", false, false,
            false },
        { "everybody then bob none, ann", { everybodyEdit, QStringLiteral("User=[bob] Access=[None]") }, "ann", false,
            true, true },
        { "execute keeps edit", { QStringLiteral("User=[bob] Access=[Edit + Execute]"), everybodyExecute }, "bob",
            false, true, true },
        { "case-sensitive", { QStringLiteral("User=[Bob] Access=[Execute]") }, "bob", false, false, false },
        { "enabled key", { QStringLiteral("Token=[Helpdesk :: Reset] Access=[Execute]") }, "x", true, false, true },
        { "disabled key", { QStringLiteral("Token=[Helpdesk :: Wipe] Access=[Execute]") }, "x", true, false, false },
        { "key without the token", { QStringLiteral("Token=[Helpdesk :: Reset] Access=[Execute]") }, "x", false, false,
            false },
        { "token", { QStringLiteral("Token=[Helpdesk] Access=[Edit + Execute]") }, "x", true, true, true },
        { "token everybody", { QStringLiteral("Token=[* Everybody *] Access=[Execute]") }, "x", true, false, false },
        { "full is none", { everybodyEdit, QStringLiteral("User=[bob] Access=[Full]") }, "bob", false, false, false },
        { "no brackets", { QStringLiteral("User bob") }, "", false, false, false },
    };
    for (const AccessCase& c : cases) {
        const CDefinitionAccess access(
            c.lines, m_session, QString::fromLatin1(c.user), c.withTokens ? &m_tokens : &m_noTokens);
        EXPECT_EQ(access.CanEdit(), c.edit) << c.name;
        EXPECT_EQ(access.CanExecute(), c.execute) << c.name;
    }
}

TEST_F(DefinitionAccessTest, TheOverrideHoldsOnlyForTheSessionsOwnUser)
{
    CUserAccounts accounts(m_services);
    CUserAccount ann;
    ann.SetUserName(QStringLiteral("ann"));
    ann.SetProfile(QStringLiteral("Override"));
    accounts.Add(ann);
    CAccessProfiles profiles(m_services);
    CAccessProfile overriding;
    // Starts with every privilege off, so that number 24, set next, is the only one that can lift
    // the "None" line.
    overriding.Set(QStringLiteral("Override"), QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
    overriding.SetPrivilege(24, true);
    profiles.Add(overriding);
    QString error;
    ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
    m_session.SetUserName(QStringLiteral("ann"));
    // The order matters: the user name set above selects the account, and the account names the
    // profile to load. The && stops at the first step that fails.
    ASSERT_TRUE(m_session.LoadAccount() && m_session.LoadSessionProfile() && m_session.LoadSessionTokens());

    const QStringList lines { QStringLiteral("User=[ann] Access=[None]") };
    const CDefinitionAccess own(lines, m_session);
    EXPECT_TRUE(own.CanEdit() && own.CanExecute());
    // Naming the user, even the session's own, judges the lines alone. The same "None" line that
    // the override lifted for the session now denies both rights.
    const CDefinitionAccess named(lines, m_session, QStringLiteral("ann"));
    EXPECT_FALSE(named.CanEdit() || named.CanExecute());
}

} // namespace definition_access_test
} // namespace tw::access
