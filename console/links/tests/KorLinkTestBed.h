/*
 * Gives link tests a session with real stored accounts and recorders for what a link can trigger.
 * SetUp stores the accounts, profiles and an empty token list, then fills the display lists. A
 * test calls LogOnAs, hands LinkServices() to KorLinkCommands and runs links; afterwards it reads
 * the recorded dialogs, boxes and reload count directly, and the window's messages through
 * Posted(), which delivers them first. The commands hold references to the fixture's members, so a
 * change to a recorder between two links takes effect.
 */
#pragma once
// What the console links reach, for tests: a real authorization server on
// loopback holding the accounts and profiles below, the session account
// logged on against it, recording dialogs, two mapped libraries and the
// favourites as real custom display lists, and a main window that keeps
// the registered messages it receives.
//
// Accounts: "admin" (profile "Everything": privileges 0, 3, 20 and 88, own
// agent definitions), "borrower" (the same profile, agent definitions of
// "admin") and "viewer" (profile "Nothing").

#include "console/html/tests/HtmlTestFolder.h"
#include "console/links/KorLinkCommands.h"
#include "console/links/KorLinkDialogs.h"
#include "console/links/KorLinkLibraries.h"

#include "console/access/AccessProfiles.h"
#include "console/access/AccountTokens.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/scripts/IncludeResolver.h"
#include "platform/desktop/ProcessOpener.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <vector>

namespace tw::html::test {

// Answers every dialog with `answer` and records what ran, in order.
class RecordingDialogs final : public KorLinkDialogs {
public:
    Answer RunAgentDefinitions() override { return Ran(QStringLiteral("Agent Definitions")); }
    Answer RunAccountProfiles() override { return Ran(QStringLiteral("Account Profiles")); }
    Answer RunAccountTokens() override { return Ran(QStringLiteral("Account Tokens")); }
    Answer RunUserAccounts() override { return Ran(QStringLiteral("User Accounts")); }
    Answer RunMappings() override { return Ran(QStringLiteral("Mappings")); }
    Answer RunFavouritesManager() override { return Ran(QStringLiteral("Favourites Manager")); }
    // Has no answer to give, so it is recorded with the prefix "open " and the path.
    void OpenDocumentationFile(const QString& path) override { ran << QStringLiteral("open ") + path; }
    void ShowHelpPage(const QString& title, const QString& path) override
    {
        // The title goes into the common record and the path into helpPages, so the order of calls
        // and the file can be checked apart.
        ran << QStringLiteral("help ") + title;
        helpPages << path;
    }

    // Read at each call, so a test can change it between two links run by the same commands.
    Answer answer = Answer::Cancel;
    QStringList ran;
    QStringList helpPages;

private:
    // Records before answering, so a cancelled dialog leaves its trace too.
    Answer Ran(const QString& dialog)
    {
        ran << dialog;
        return answer;
    }
};

// The libraries "Lib A" (mapping 0) and "Tools" (mapping 1), and the favourites.
class ListLibraries final : public KorLinkLibraries {
public:
    ListLibraries(definitions::CDefinitionServices& services, const scripts::CIncludeResolver& includes)
        : m_libraryA(services, includes)
        , m_tools(services, includes)
        , m_favourites(services, includes)
    {
    }
    // The position in m_names is the mapping index, and indexOf already gives the -1 that stands
    // for an unmapped library. The comparison is case-sensitive.
    int FindLibrary(const QString& library) const override { return int(m_names.indexOf(library)); }
    // There is no range check: the index must be one that FindLibrary gave, 0 or 1.
    customdisplay::CCusDspList& MappedDisplays(int index) override { return index == 0 ? m_libraryA : m_tools; }
    customdisplay::CCusDspList& FavouriteDisplays() override { return m_favourites; }
    // Only counts; the lists keep the displays that SetUp added.
    void ReloadMappings() override { ++reloads; }

    // Adds a display with nothing but a title, and only in memory. The order of the calls decides
    // the display's index in the list.
    static void Add(customdisplay::CCusDspList& list, const QString& title)
    {
        customdisplay::CCusDspDef display;
        display.SetTitle(title);
        list.Add(display);
    }

    int reloads = 0;

private:
    QStringList m_names { QStringLiteral("Lib A"), QStringLiteral("Tools") };
    customdisplay::CCusDspList m_libraryA;
    customdisplay::CCusDspList m_tools;
    customdisplay::CCusDspList m_favourites;
};

// Keeps the type and parameters of every registered message it receives.
class RecordingMainWindow final : public QObject {
public:
    // Plain copies, because Qt deletes a posted event once it has been delivered.
    struct Received {
        QEvent::Type type;
        qint64 wParam;
        qint64 lParam;
    };
    // Registered messages are kept and reported as handled; other events, such as timers or
    // deferred deletion, must still reach QObject.
    bool event(QEvent* event) override
    {
        if (auto* message = dynamic_cast<shell::RegisteredMessageEvent*>(event)) {
            received.push_back({ message->type(), message->wParam(), message->lParam() });
            return true;
        }
        return QObject::event(event);
    }
    std::vector<Received> received;
};

class KorLinkTestBed : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        // Comes first, so that the base fixture is ready before the stores below are saved through
        // m_services.
        DefinitionServerFixture::SetUp();
        access::CUserAccounts accounts(m_services);
        accounts.Add(Account(QStringLiteral("admin"), QStringLiteral("Everything")));
        access::CUserAccount borrower = Account(QStringLiteral("borrower"), QStringLiteral("Everything"));
        borrower.SetAgentDefinitionsType(1);
        borrower.SetAgentDefinitionsAccount(QStringLiteral("admin"));
        accounts.Add(borrower);
        accounts.Add(Account(QStringLiteral("viewer"), QStringLiteral("Nothing")));
        access::CAccessProfiles profiles(m_services);
        profiles.Add(Profile(QStringLiteral("Everything"), { 0, 3, 20, 88 }));
        profiles.Add(Profile(QStringLiteral("Nothing"), {}));
        // Saved without a token, so that a session's token count starts at 0.
        access::CAccountTokens tokens(m_services);
        QString error;
        // The && stops at the first store that fails, so the message printed is the error of that
        // one.
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error) && tokens.Save(error)) << error.toStdString();

        // The order fixes the indexes tests rely on: "Disk Usage" is display 0 and "Processes"
        // display 1 of mapping 0, and "Services" is display 0 of mapping 1.
        ListLibraries::Add(m_libraries.MappedDisplays(0), QStringLiteral("Disk Usage"));
        ListLibraries::Add(m_libraries.MappedDisplays(0), QStringLiteral("Processes"));
        ListLibraries::Add(m_libraries.MappedDisplays(1), QStringLiteral("Services"));
        ListLibraries::Add(m_libraries.FavouriteDisplays(), QStringLiteral("Shares"));
        ListLibraries::Add(m_libraries.FavouriteDisplays(), QStringLiteral("Favourite Only"));
    }

    // Logs the session on as `user`; false (with boxes) when it cannot.
    bool LogOnAs(const QString& user)
    {
        m_session.SetUserName(user);
        // The order matters: the account names the profile and the profile lists the tokens. A
        // step that fails keeps the later ones from running.
        return m_session.LoadAccount(false) && m_session.LoadSessionProfile() && m_session.LoadSessionTokens();
    }

    // The registered messages posted so far, once they have been delivered.
    const std::vector<RecordingMainWindow::Received>& Posted()
    {
        // Delivers what is queued for this window without running an event loop. The record is not
        // cleared, so a later call returns the earlier messages as well.
        QCoreApplication::sendPostedEvents(&m_mainWindow);
        return m_mainWindow.received;
    }

    static access::CUserAccount Account(const QString& name, const QString& profile)
    {
        access::CUserAccount account;
        account.SetUserName(name);
        account.SetProfile(profile);
        return account;
    }
    static access::CAccessProfile Profile(const QString& title, std::initializer_list<int> granted)
    {
        access::CAccessProfile profile;
        // Starts with a "0" for every privilege, then turns on the listed ones: { 0, 20, 88 }
        // leaves privilege 3 off.
        profile.Set(title, QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        for (const int number : granted)
            profile.SetPrivilege(number, true);
        return profile;
    }

    // The order of these members is their order of construction: the boxes, folders and opener
    // come before m_root, which keeps pointers to them, and m_files and m_resolver before the
    // libraries. Destruction runs the other way, so each outlives what uses it.
    tw::test::RecordedBoxes m_boxes;
    CProgramFolders m_folders;
    desktop::ProcessOpener m_desktopOpener;
    ServiceRootRegistration m_root {
        { .programFolders = &m_folders, .messageBoxes = &m_boxes, .desktopOpener = &m_desktopOpener }
    };
    // Initialised before SetUp runs, so m_client must already be set by the base class's
    // construction.
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    definitions::CIncludeFiles m_files { m_services };
    scripts::CIncludeResolver m_resolver { m_files };
    RecordingDialogs m_dialogs;
    ListLibraries m_libraries { m_services, m_resolver };
    RecordingMainWindow m_mainWindow;
    HtmlTestFolder m_html;
    // becomeFull stays false unless a test sets it in the returned struct. The page context is
    // copied at the call, so change m_html.context before it.
    KorLinkServices LinkServices()
    {
        return { m_session, m_boxes, m_dialogs, m_libraries, &m_mainWindow, m_html.context };
    }
};

} // namespace tw::html::test
