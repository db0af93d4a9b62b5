// "Select User" offscreen over the real authorization server: the list of
// the other accounts, the switch of the server registration while the
// editor runs, the return and the reload of the own data, and the refusal
// without the privilege.

#include "console/selection/ui/CSelectUserDlg.h"
#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"
#include "console/connections/AuthSvrClient.h"
#include "console/links/KorLinkDialogs.h"
#include "console/mappings/MappingKinds.h"
#include "console/selection/tests/SelectionServerFixture.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PrefsStorage.h"
#include "console/ui/CColorListCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::selection {
namespace cselect_user_dlg_test {

using shell::Privilege;

// Notes who the server and the session take the user to be while an editor runs.
class WhoRuns final : public html::KorLinkDialogs {
public:
    // Keeps references only; the client and the session must outlive this object.
    WhoRuns(const connections::CAuthSvrClient& client, const access::CSessionAccount& session)
        : m_client(client)
        , m_session(session)
    {
    }
    Answer RunAgentDefinitions() override { return note(QStringLiteral("agents")); }
    Answer RunAccountProfiles() override { return note(QStringLiteral("profiles")); }
    Answer RunAccountTokens() override { return note(QStringLiteral("tokens")); }
    Answer RunUserAccounts() override { return note(QStringLiteral("users")); }
    Answer RunMappings() override { return note(QStringLiteral("mappings")); }
    Answer RunFavouritesManager() override { return note(QStringLiteral("favourites")); }
    void OpenDocumentationFile(const QString&) override { }
    void ShowHelpPage(const QString&, const QString&) override { }

    // Puts the server's user and the session's user side by side, because a switch has to change
    // both. A run as alice in the mappings editor is noted as "mappings|alice|alice"; a half-done
    // switch would show two different names.
    Answer note(const QString& editor)
    {
        runs << QStringLiteral("%1|%2|%3").arg(editor, m_client.GetUserName(), m_session.GetUserName());
        return Answer::Ok;
    }
    // Entries stand in the order the editors ran.
    QStringList runs;

private:
    const connections::CAuthSvrClient& m_client;
    const access::CSessionAccount& m_session;
};

class CSelectUserDlgTest : public test::SelectionServerFixture {
protected:
    void SetUp() override
    {
        SelectionServerFixture::SetUp();
        // This object is local to the setup. The accounts are loaded before the new ones are added
        // and then saved, so those already there stay in the list and the dialog finds all of them
        // on the server.
        access::CUserAccounts accounts(m_services);
        QString error;
        ASSERT_TRUE(accounts.Load(nullptr, error)) << error.toStdString();
        for (const char* name : { "Carl", "alice" }) {
            access::CUserAccount account;
            account.SetUserName(QString::fromLatin1(name));
            account.SetProfile(QStringLiteral("Testers"));
            accounts.Add(account);
        }
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    }

    std::unique_ptr<CSelectUserDlg> Open(int mode)
    {
        // The settings editor is a callback and not one of the link dialogs, so it is noted
        // through the same recorder to keep one common order. The last callback collects the mode
        // of each reload.
        SelectUserServices services { m_session, *m_client, m_services, m_mappings, m_agents, m_prefsStorage, m_dialogs,
            m_boxes, [this](QWidget*) { m_dialogs.note(QStringLiteral("settings")); },
            [this](int mode) { m_reloaded << mode; } };
        auto dialog = std::make_unique<CSelectUserDlg>(nullptr, services, mode);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static void Choose(CSelectUserDlg& dialog, const QString& name)
    {
        // Looks the name up in column 0. The name must be in the list, as the found position is
        // passed on unchecked.
        dialog.List()->SelectItem(dialog.List()->FindItemByText(name, 0), true);
    }

    // The members from here on refer to one another: the store needs the state, the preferences
    // storage needs the store, and the agents need the proxies and the store. They are built in
    // this order and destroyed in reverse, so none may move above one it refers to.
    settings::ApplicationState m_state;
    // The client is dereferenced while the fixture is being constructed, before SetUp runs, so the
    // base class must have created it by then.
    settings::CSettingsStore m_settings { m_state, *m_client, true };
    settings::PrefsStorage m_prefsStorage { m_prefs, m_settings, *m_client, m_session, m_services, QString() };
    connections::CProxyServers m_proxies { m_services, *m_client, m_session };
    connections::CAgentDefinitions m_agents { m_services, *m_client, m_session, m_proxies, m_settings };
    WhoRuns m_dialogs { *m_client, m_session };
    QList<int> m_reloaded;
};

TEST_F(CSelectUserDlgTest, TheOtherAccountsAreListedWithCaseAndEditWaitsForARow)
{
    const auto dialog = Open(CSelectUserDlg::kAgents);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Agent Definitions: Select User"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("1377"))->text(),
        QStringLiteral("Define the Agent Definitions for the selected KOR user account."));
    // Sorting is by character code: C (67) comes before a (97) and b (98). The logged-on user ann
    // is left out of the list.
    EXPECT_EQ(dialog->List()->GetItemsToArray(0),
        (QStringList { QStringLiteral("Carl"), QStringLiteral("alice"), QStringLiteral("bob") }));
    // In this dialog the button numbered 1 is Edit, and it stays disabled until a row is selected.
    auto* edit = dialog->findChild<QPushButton*>(QStringLiteral("1"));
    EXPECT_FALSE(edit->isEnabled());
    Choose(*dialog, QStringLiteral("bob"));
    EXPECT_TRUE(edit->isEnabled());
}

// Each run switches the client and the session to the chosen user, runs the editor, switches both
// back and then reloads the data of the user who is logged on.
TEST_F(CSelectUserDlgTest, EditRunsTheEditorAsTheChosenUserThenReloadsTheOwnData)
{
    Grant({ Privilege::ManageOtherUsersMappings, Privilege::ManageOtherUsersSettings });
    // MapUser stores the mapping for ann and Clear then empties the list in memory, so the entry
    // found at the end can only come from the reload.
    m_mappings.MapUser(QStringLiteral("bob"), definitions::kMappedFilters);
    m_mappings.Clear();
    // Changes the preference in memory alone; the reload after the settings run has to put the
    // stored value, off, back.
    m_prefs.SetValue(settings::kSingleExpand, 1);

    const auto mappings = Open(CSelectUserDlg::kMappings);
    Choose(*mappings, QStringLiteral("alice"));
    QTest::mouseClick(mappings->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    const auto settings = Open(CSelectUserDlg::kSettings);
    Choose(*settings, QStringLiteral("Carl"));
    // The first run goes through the Edit button and this one calls the handler directly; both
    // must switch and restore in the same way.
    settings->OnEdit();

    EXPECT_EQ(
        m_dialogs.runs, (QStringList { QStringLiteral("mappings|alice|alice"), QStringLiteral("settings|Carl|Carl") }));
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
    EXPECT_EQ(m_session.GetUserName(), QStringLiteral("ann"));
    // Ann's own mappings and settings are in force again.
    ASSERT_EQ(m_mappings.GetCount(), 1);
    EXPECT_EQ(m_mappings.GetAt(0).GetUserName(), QStringLiteral("bob"));
    EXPECT_FALSE(m_prefs.GetSingleExpand());
    // One reload follows each run, and it names the mode just edited, so only that kind of data is
    // fetched again.
    EXPECT_EQ(m_reloaded, (QList<int> { CSelectUserDlg::kMappings, CSelectUserDlg::kSettings }));
    // The dialog stays open after an edit, so another user can be chosen next.
    EXPECT_TRUE(mappings->isVisible());
}

TEST_F(CSelectUserDlgTest, WithoutTheModesPrivilegeNothingIsSwitched)
{
    // The right to edit other users' mappings does not cover their agents; each mode asks for its
    // own privilege.
    Grant({ Privilege::ManageOtherUsersMappings });
    const auto dialog = Open(CSelectUserDlg::kAgents);
    Choose(*dialog, QStringLiteral("bob"));
    // The check comes before the switch: no editor runs, nothing is reloaded and the client never
    // leaves ann.
    dialog->OnEdit();
    EXPECT_TRUE(m_dialogs.runs.isEmpty());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Not Allowed|You are not allowed to perform this operation - access is "
                                     "denied by your profile.") });
    EXPECT_EQ(m_client->GetUserName(), QStringLiteral("ann"));
    EXPECT_TRUE(m_reloaded.isEmpty());
}

} // namespace cselect_user_dlg_test
} // namespace tw::selection
