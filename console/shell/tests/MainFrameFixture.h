#pragma once
// The main frame over the console's own services, logged on to a real
// authorization server on loopback, with the recorded message boxes and a
// fixed clock. Neighbours the build does not hold are the absent ones; the
// alarm processor is the services' own, and so are the background threads
// unless a test replaces them. Each test has a home and a registry of its
// own, so what one run stores (placements, settings, files in the home) is
// gone when the next starts.

#include "console/access/AccessProfiles.h"
#include "console/access/UserAccounts.h"
#include "console/app/ConsoleServices.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/CommandLine.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/SingleInstanceApp.h"
#include "console/shell/tests/NoTrayShell.h"
#include "console/shell/ui/AbsentNeighbours.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/ConsoleBackgroundThreads.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tw::shell::test {

class MainFrameFixture : public ::testing::Test {
protected:
    // The frame opens its databases as it starts. unixODBC reads its
    // configuration once per process: the program's one is made before the
    // first test's own home (m_home), which would take it away.
    static void SetUpTestSuite() { archive::test::sharedOdbcFolder(); }

    void SetUp() override
    {
        for (unsigned slot = 0; slot < connections::testing::kServerKeys.size(); ++slot)
            ASSERT_TRUE(m_services.securityKeys().SetKey(
                security::kConsoleKeys, slot, connections::testing::kServerKeys[slot]));
        ASSERT_TRUE(m_services.programFolders().Init());
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(m_services.authSvrClient(), QStringLiteral("System")));
    }

    // Stores an account of that name with a profile granting `privileges`
    // and makes it the session's, logged on with `password`; `adjust`
    // changes the account before it is stored.
    void LogOnAs(const QString& user, const QString& password, const QList<int>& privileges,
        const std::function<void(access::CUserAccount&)>& adjust = {})
    {
        access::CAccessProfile profile;
        profile.Set(QStringLiteral("Testers"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        for (const int number : privileges)
            profile.SetPrivilege(number, true);
        LogOnWithProfile(user, password, profile, adjust);
    }

    // The same with the profile given (its title "Testers").
    void LogOnWithProfile(const QString& user, const QString& password, const access::CAccessProfile& profile,
        const std::function<void(access::CUserAccount&)>& adjust = {})
    {
        access::CUserAccount account;
        account.SetUserName(user);
        account.SetProfile(QStringLiteral("Testers"));
        if (adjust)
            adjust(account);
        access::CUserAccounts accounts(m_services.definitionServices());
        accounts.Add(account);
        access::CAccessProfiles profiles(m_services.definitionServices());
        profiles.Add(profile);
        QString error;
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
        m_services.authSvrClient().RegisterUser(user, connections::testing::kComputer);
        access::CSessionAccount& session = m_services.sessionAccount();
        session.SetUserName(user);
        session.SetPassword(password);
        session.SetServerAddress(QStringLiteral("127.0.0.1"));
        session.SetServerPort(m_bed.Port());
        ASSERT_TRUE(session.LoadAccount(false));
        ASSERT_TRUE(session.LoadSessionProfile());
    }

    // The absent neighbours, with the threads, favourites and sessions given
    // and those a test set in the fields below.
    MainFrameNeighbours Neighbours(
        BackgroundThreads* threads = nullptr, Favourites* favourites = nullptr, SavedSessions* sessions = nullptr)
    {
        const MainFrameNeighbours absent = m_absent.Neighbours(
            m_alarms != nullptr ? *m_alarms : m_services.alarmProcessor(), threads != nullptr ? *threads : m_threads);
        if (sessions == nullptr)
            sessions = m_savedSessions;
        return { absent.alarms, absent.threads, m_publisher != nullptr ? *m_publisher : absent.webPublisher,
            absent.windows, absent.services, absent.startup, favourites != nullptr ? *favourites : absent.favourites,
            sessions != nullptr ? *sessions : absent.sessions };
    }

    // Sends the message to the frame; its answer.
    static qint64 Send(CMainFrame& frame, RegisteredMessage message, qint64 wParam = 0, qint64 lParam = 0,
        std::unique_ptr<MessageRecord> record = nullptr)
    {
        RegisteredMessageEvent event(MessageRegistry::type(message), wParam, lParam, std::move(record));
        QCoreApplication::sendEvent(&frame, &event);
        return event.result();
    }
    // The locator of the user's own definition at `index`.
    static qint64 Own(int index) { return DefinitionLocator { DefinitionLocator::kOwn, quint16(index) }.Param(); }
    // The lines of the log's "Not available" entries so far.
    static QStringList NotAvailable(tw::test::LogCapture& log)
    {
        QStringList lines;
        for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Not available")))
            lines += entry->GetLines();
        return lines;
    }

    std::unique_ptr<CMainFrame> MakeFrame(bool runtimeInstallation = false, BackgroundThreads* threads = nullptr)
    {
        auto frame = std::make_unique<CMainFrame>(MainFrameContext {
            m_services, Neighbours(threads), m_commandLine, m_instance, m_tray, runtimeInstallation });
        EXPECT_TRUE(frame->Create());
        return frame;
    }

    // The action of the command as the frame's menus show it, brought up
    // to date.
    static QAction& Updated(CMainFrame& frame, int command)
    {
        QAction& action = *frame.Router().Bars().Action(command);
        frame.Router().UpdateCommands({ &action });
        return action;
    }

    // First: the services below find their folders and settings here.
    testsupport::TempHome m_home;
    testsupport::PrivateRegistry m_registry;
    connections::testing::AuthSvrTestBed m_bed;
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    tw::test::RecordedBoxes m_boxes;
    ConsoleServices m_services { m_clock, m_boxes };
    ServiceRootRegistration m_root { m_services.root() };
    CCommandLine m_commandLine;
    CSingleInstanceApp m_instance;
    NoTrayShell m_tray;
    AbsentNeighbours m_absent;
    ConsoleBackgroundThreads m_threads { m_services.alarmsThread(), m_services.perlThread(),
        m_services.trendingThread() };
    // Set before MakeFrame: the neighbours in place of the absent ones.
    CAlarmProcessor* m_alarms = nullptr;
    WebPublisher* m_publisher = nullptr;
    SavedSessions* m_savedSessions = nullptr;
};

} // namespace tw::shell::test
