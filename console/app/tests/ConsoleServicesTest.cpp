/*
 * Builds the console's whole set of services as one ConsoleServices object and checks that they
 * are wired to each other and reachable through the global Get functions. Those functions find the
 * object through a ServiceRootRegistration, which has to exist while they are used. The fixture's
 * tests typically change one service and read the effect through another, on a temporary home, a
 * fixed clock and recorded message boxes. Two tests change shared state while the Perl thread runs
 * scripts, and wait for that thread to end before comparing the last values. The build test makes
 * its own objects, since it also looks at the root after the registration has ended.
 */
#include "console/app/ConsoleServices.h"

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/Branding.h"
#include "console/core/CHelpFile.h"
#include "console/core/LogFunctions.h"
#include "console/core/StartupLogFile.h"
#include "console/core/TextFile.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/IncludeFileEditor.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/definitions/ui/IncludeFileDlg.h"
#include "console/definitions/ui/IntegrationClassSheet.h"
#include "testing/Loopback.h"
#include "testing/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw {
namespace console_services_test {

// Adds every entry it is asked for under the title "Added".
class AddingEditor final : public definitions::IncludeFileEditor {
public:
    // Answers as an accepted dialog would: the entry is changed in place, and true lets New() go
    // on to add it. The other two arguments are ignored, so no title is checked here.
    bool Run(definitions::CIncludeFile& file, bool, const QStringList&) override
    {
        file.SetTitle(QStringLiteral("Added"));
        return true;
    }
};

// The console's services on a home of their own, registered as the program
// registers them.
class ConsoleServicesTest : public ::testing::Test {
protected:
    // Starts the Perl thread and queues twenty short local runs on it.
    void StartPerlRuns(const QString& title)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. That is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_services.perlThread().StartThread().isOk());
        for (int run = 0; run < 20; ++run) {
            // Built anew on each pass, because QueuePerl is given the script by move.
            alarms::CBackgroundWorkItem::PerlScript script;
            script.title = title;
            script.scriptLines = QStringList { QStringLiteral("print 1;") };
            m_services.perlThread().QueuePerl(0, shell::RegisteredMessage::Return, 0, std::move(script));
        }
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the home, the clock and the boxes exist before the services receive them and
    // outlast them, and the registration ends before the services it points to.
    testsupport::TempHome m_home;
    // The single-digit day, month, minute and second show up as padded figures in the log: this
    // moment is written as "05-Mar-2024 14:03:09".
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    test::RecordedBoxes m_boxes;
    ConsoleServices m_services { m_clock, m_boxes };
    ServiceRootRegistration m_root { m_services.root() };
};

TEST(ConsoleServicesBuildTest, TheRootIsBuiltAndTornDownTwiceInOneProcess)
{
    // The second round starts from a new home and must find the same empty state, so anything the
    // first round left behind in the process would show here.
    for (int run = 0; run < 2; ++run) {
        const testsupport::TempHome home;
        test::RecordedBoxes boxes;
        {
            // The inner block ends the registration and then the services while the home and the
            // boxes still exist, and leaves the root to be examined afterwards.
            ConsoleServices services(systemClock(), boxes);
            const ServiceRootRegistration root(services.root());
            // Addresses are compared, not contents: the global function has to give the very
            // object that the services own, not an equal copy.
            EXPECT_EQ(&GetProgramFolders(), &services.programFolders());
            EXPECT_EQ(&connections::GetAuthSvrClient(), &services.authSvrClient());
            EXPECT_EQ(&settings::GetSettingsStore(), &services.settingsStore());
            EXPECT_EQ(&settings::GetResellerConfig(), &services.resellerConfig());
            // One object serves both purposes: the reseller configuration is also what supplies
            // the branding names.
            EXPECT_EQ(&GetBrandingNames(), &services.resellerConfig());
            EXPECT_EQ(&definitions::GetDefinitionFiles(), &services.definitionServices().Files());
            EXPECT_EQ(definitions::GetIncludeFiles(), &services.includeFiles());
            // The library list is the include file list under a second name, so a change made
            // through one is seen through the other.
            EXPECT_EQ(definitions::GetLibraryList(), definitions::GetIncludeFiles());
            EXPECT_EQ(&definitions::GetMappings(), &services.mappings());
            EXPECT_EQ(definitions::GetMappings().GetCount(), 0);
            EXPECT_EQ(&connections::GetAgentDefinitions(), &services.agentDefinitions());
            EXPECT_EQ(&connections::GetProxyServers(), &services.proxyServers());
            EXPECT_EQ(&connections::GetConnectionStorage(), &services.connectionsContext().Storage());
            // Building the services does not load the definitions; the same holds for the include
            // files below.
            EXPECT_FALSE(connections::GetAgentDefinitions().IsLoaded());
            EXPECT_EQ(&definitions::GetIntegrationClasses(), &services.integrationClasses());
            EXPECT_EQ(&archive::GetODBCLookup(), &services.odbcLookup());
            EXPECT_EQ(&archive::GetODBCArchive(), &services.odbcArchive());
            EXPECT_EQ(&archive::GetODBCPlayback(), &services.odbcPlayback());
            EXPECT_EQ(&archive::GetODBCSecurity(), &services.odbcSecurity());
            EXPECT_FALSE(services.odbcArchive().IsOpen()) << "closed until the start-up opens it";
            EXPECT_EQ(&customdisplay::GetCustomDisplays(), &services.customDisplays());
            EXPECT_EQ(&alarms::GetFilterDefinitions(), &services.filterDefinitions());
            EXPECT_EQ(&alarms::GetAlarmDefinitions(), &services.alarmDefinitions());
            EXPECT_EQ(services.alarmDefinitions().GetCount(), 0);
            EXPECT_EQ(&shell::GetSessionStatus(), &services.sessionStatus());
            EXPECT_EQ(&shell::GetCommandTexts(), &services.commandTexts());
            EXPECT_EQ(definitions::GetIncludeFiles()->GetCount(), 0);
            EXPECT_FALSE(definitions::GetIncludeFiles()->IsLoaded());
            EXPECT_FALSE(definitions::GetDefinitionFiles().GetCacheMode());
            for (const definitions::DefinitionKindRow& row : definitions::DefinitionKindTable())
                EXPECT_NE(services.definitionStores().Find(row.info.kind), nullptr) << row.info.contents;
            // Together with the lookups above, equal sizes leave no room for a store of a kind
            // outside the table, as long as the table lists each kind once.
            EXPECT_EQ(services.definitionStores().Entries().size(), definitions::DefinitionKindTable().size());
        }
        // The end of the registration must reset the root to null, or the global functions would
        // still lead to destroyed services.
        EXPECT_EQ(serviceRoot().console, nullptr);
        EXPECT_EQ(serviceRoot().diagnosticLog, nullptr);
    }
}

TEST_F(ConsoleServicesTest, TheLogAndTheFoldersLiveInTheHomeAndTheLoggingCallsReachThem)
{
    const QString dataFolder = m_services.programFolders().GetDataFolder();
    EXPECT_TRUE(dataFolder.startsWith(QString::fromStdString(m_home.root().path().string())))
        << dataFolder.toStdString();

    // Goes through the free function and not through m_services, so the line can reach the file
    // only by way of the registered root.
    LogError(QStringLiteral("Root"), QStringLiteral("reached"));
    QFile startupLog(QDir(dataFolder).filePath(QLatin1StringView(CStartupLogFile::kFileName)));
    // The file is read while the services are still alive, so the entry must have been written out
    // by the time LogError returned, not at shutdown.
    ASSERT_TRUE(startupLog.open(QIODevice::ReadOnly));
    const QByteArray text = startupLog.readAll();
    EXPECT_TRUE(text.contains("05-Mar-2024 14:03:09: Root")) << text.toStdString();
}

TEST_F(ConsoleServicesTest, TheDefinitionServicesUseTheRootsClockTransportAndEditors)
{
    EXPECT_EQ(m_services.definitionServices().Now(), m_clock.now());
    EXPECT_EQ(m_services.definitionServices().GetTransport(), &m_services.definitionTransport());
    // The name is registered after the definition services were built, so they have to ask the
    // client for it when called.
    m_services.authSvrClient().RegisterUser(QStringLiteral("ann"), QStringLiteral("PC"));
    EXPECT_EQ(m_services.definitionServices().GetRegisteredUserName(), QStringLiteral("ann"));

    AddingEditor editor;
    // The editor is a local object that the services outlive, so it is taken out again before the
    // test ends.
    m_services.definitionEditors().add(definitions::kFileDefinitions, editor);
    ASSERT_TRUE(m_services.includeFiles().New());
    EXPECT_NE(m_services.includeFiles().Find(QStringLiteral("Added")), nullptr);
    m_services.definitionEditors().remove(definitions::kFileDefinitions);
    // With no editor left for the kind, New() answers false.
    EXPECT_FALSE(m_services.includeFiles().New());
}

TEST_F(ConsoleServicesTest, TheIncludeFileDialogAndTheIntegrationClassSheetEditTheirKinds)
{
    m_services.authSvrClient().RegisterUser(QStringLiteral("ann"), QStringLiteral("PC"));
    // Names the modal window that New opens and cancels it.
    const auto shownBy = [](const std::function<bool()>& create) {
        QString shown;
        // Queued before create() blocks in the dialog's own event loop, which is what runs it.
        // Because it runs during create(), it can write to the local `shown` by reference.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // dynamic_cast passes a null pointer through as null, so if no modal window is up,
            // `shown` stays empty and the comparison with the expected name fails.
            if (dynamic_cast<definitions::CIncludeFileDlg*>(dialog) != nullptr)
                shown = QStringLiteral("include file");
            else if (dynamic_cast<definitions::CIntegrationClassSheet*>(dialog) != nullptr)
                shown = QStringLiteral("integration class");
            // Closing the window ends its modal loop; without this create() would not return and
            // the test would hang.
            if (dialog != nullptr)
                dialog->close();
        });
        EXPECT_FALSE(create()) << "cancelled";
        return shown;
    };
    EXPECT_EQ(shownBy([this] { return m_services.includeFiles().New(); }), QStringLiteral("include file"));
    EXPECT_EQ(shownBy([this] { return m_services.integrationClasses().New(); }), QStringLiteral("integration class"));
}

TEST_F(ConsoleServicesTest, TheConsoleLinksFindTheDisplaysOfTheMappedLibraries)
{
    definitions::CMappings& mappings = m_services.mappings();
    mappings.MapUser(QStringLiteral("bob"), 0x1);
    // The user mapped first takes index 0, so the library gets index 1. The link libraries use the
    // same index, which is why FindLibrary gives 1 and not 0 for the only library.
    ASSERT_EQ(mappings.MapLibrary(QStringLiteral("Standard"), 0x1), 1);
    html::KorLinkLibraries& links = m_services.linkLibraries();
    EXPECT_EQ(links.FindLibrary(QStringLiteral("Standard")), 1);
    EXPECT_EQ(links.FindLibrary(QStringLiteral("bob")), -1) << "a mapped user is no library";
    // The same object, not a copy: the links show whatever displays the mapping holds at the time.
    EXPECT_EQ(&links.MappedDisplays(1), &mappings.GetAt(1).GetCustomDisplays());
    EXPECT_EQ(links.FavouriteDisplays().GetCount(), 0);
}

TEST_F(ConsoleServicesTest, TheExportNamesPictureCellsFromTheDisplayIconTable)
{
    const html::ExportServices services = m_services.exportServices();
    EXPECT_EQ(services.icons.FindDisplayIconName(758), QStringLiteral("ok"));
    // A number without an icon gives an empty name and no error. QString() compares equal to any
    // empty string, so null and empty both pass.
    EXPECT_EQ(services.icons.FindDisplayIconName(767), QString());
}

TEST_F(ConsoleServicesTest, TheSessionStatusNamesThisComputerAndTheLoggedOnUser)
{
    shell::CSessionStatus& status = shell::GetSessionStatus();
    EXPECT_EQ(status.GetStarted(), m_clock.now());
    EXPECT_EQ(status.GetComputer(), connections::CAuthSvrClient::LocalComputerName());
    // Set after the status object was built, so BuildLines has to look the name up when it is
    // called.
    m_services.sessionAccount().SetUserName(QStringLiteral("ann"));
    QStringList lines;
    status.BuildLines(lines);
    // Guards the index below, since reading past the end of a QStringList is not allowed.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("103 ann")) << "the logged-on user, while the logon named none";
}

TEST_F(ConsoleServicesTest, TheCommsHostAndTheDefinitionServicesFollowTheRootsProgramSettings)
{
    // The host was built with the setting off. The same object must answer differently after the
    // change, without being built again.
    EXPECT_FALSE(m_services.commsHost().traceReceived());
    m_services.prefs().SetValue(settings::kCommsRxMsgsToLogfile, 1);
    m_services.prefs().SetValue(settings::kFileSaveStatusToLogfile, 1);
    EXPECT_TRUE(m_services.commsHost().traceReceived());
    EXPECT_TRUE(m_services.definitionServices().GetFileSaveStatusToLogfile());
    EXPECT_EQ(&settings::GetPrefs(), &m_services.prefs()) << "through the registered root";
}

TEST_F(ConsoleServicesTest, TheSmsServiceFollowsTheEnableSmsSetting)
{
    EXPECT_FALSE(m_services.sms().IsEnabled());
    m_services.prefs().SetValue(settings::kEnableSms, 1);
    EXPECT_TRUE(m_services.sms().IsEnabled());
    // Switching off again shows that the service follows the setting both ways and does not stay
    // enabled once it has been.
    m_services.prefs().SetValue(settings::kEnableSms, 0);
    EXPECT_FALSE(m_services.sms().IsEnabled());
}

TEST_F(ConsoleServicesTest, TheAgentConnectionsReadTheSettingsTheSessionAndTheProxyServersWhenTheyAct)
{
    // All of these values change after the connections context was built, so Environment() must
    // collect them at the moment of the call.
    m_services.prefs().SetValue(settings::kCommsEncryption, 1);
    connections::CProxyServer proxy;
    proxy.SetTitle(QStringLiteral("P1"));
    m_services.proxyServers().Add(proxy);
    m_services.pingSettings().echoCount = 7;
    const connections::LinkEnvironment environment = m_services.connectionsContext().Environment();
    EXPECT_EQ(environment.prefs.encryption, 1);
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(environment.proxies.size(), 1u);
    EXPECT_EQ(environment.proxies[0].GetTitle(), QStringLiteral("P1"));
    EXPECT_EQ(environment.ping.echoCount, 7u);
    // The name depends on the machine that runs the test, so only its presence is checked.
    EXPECT_FALSE(environment.computer.isEmpty());
    EXPECT_EQ(environment.userName, m_services.sessionAccount().GetUserName());
}

TEST_F(ConsoleServicesTest, TheShippedBrandingFileLiesInTheProgramFolder)
{
    // The build puts the console's "Configuration.cfg" beside its programs.
    ASSERT_TRUE(m_services.resellerConfig().Initialise()) << m_boxes.boxes().join(u'\n').toStdString();
    // Initialise can succeed and still have shown a box, so the absence of messages is checked on
    // its own.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    // A product name left empty is accepted: the load above succeeded without a message.
    EXPECT_TRUE(GetBrandingNames().GetProduct().isEmpty());
    EXPECT_EQ(GetBrandingNames().GetReseller(), QStringLiteral("QUENRA"));
    EXPECT_TRUE(m_services.resellerConfig().ShowBadge());
}

TEST_F(ConsoleServicesTest, TheSettingsStoreStaysLocalUntilCentralStorageStarts)
{
    settings::CSettingsStore& store = m_services.settingsStore();
    EXPECT_FALSE(m_services.applicationState().IsCentralStorage());
    // Two separate states: central storage has not started, yet the store does not count as local
    // only.
    EXPECT_FALSE(store.IsLocalOnly());
    store.SetInt(QStringLiteral("Before logon"), 5);
    // Read straight from the registry and not through the store, which could answer from its own
    // memory. The 5 written above must be there as a DWORD under the settings key.
    EXPECT_EQ(*m_services.applicationState().UserRegistry().getDword(
                  m_services.applicationState().SettingsKeyPath(), "Before logon"),
        5u);
    EXPECT_EQ(m_services.applicationState().RegistryKey(), QStringLiteral("Dervo\\Tarnwell\\Users 001\\Initial Logon"));
}

TEST_F(ConsoleServicesTest, FileFailuresAreShownThroughTheRootsMessageBoxes)
{
    // The folders in this path do not exist, so creating the file has to fail.
    const QString missing = QString::fromStdString(m_home.root().file("missing/folder/file.txt"));
    // CTextFile is given no message boxes here; it finds them through the registered root, which
    // leads to m_boxes.
    EXPECT_FALSE(CTextFile(missing).Write({ QStringLiteral("a") }, true));
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    // A recorded box reads as its title, a bar and then its text, so this checks the title "Error"
    // and the start of the message.
    EXPECT_TRUE(m_boxes.boxes()[0].startsWith(QStringLiteral("Error|Error creating")))
        << m_boxes.boxes()[0].toStdString();
}

TEST_F(ConsoleServicesTest, HelpWithoutInstalledGuidesShowsTheNotInstalledPage)
{
    // The test program's folder holds no guides.
    CHelpFile(3).ShowContext(418, 0);
    QTextBrowser* page = nullptr;
    // ShowContext hands back no window, so the page is looked up by its object name. `page` stays
    // null if no such window exists or if it is not a text browser.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("HelpPage"))
            page = qobject_cast<QTextBrowser*>(window);
    }
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("KOR User Guide.html")));
}

TEST_F(ConsoleServicesTest, ThePerlThreadRunsScriptsWhileTheUserChangesTheScriptSettings)
{
    // The Perl thread reads the Perl flags and the trace bits for each run
    // while the user-interface thread keeps changing them: each side must
    // see whole values (ThreadSanitizer checks the hand-over).
    ASSERT_NO_FATAL_FAILURE(StartPerlRuns(QStringLiteral("Settings")));
    std::uint32_t turn = 0;
    // The body runs at least once even if the queue is already empty, so `turn` is at least 1 and
    // the checks below have a value to compare with.
    do {
        ++turn;
        m_services.prefs().SetText(settings::kPerlFlags, QStringLiteral("-w -I/tmp/changed-%1").arg(turn));
        // Masking with 3 gives 1, 2, 3, 0 and so on, which takes the two lowest bits through all
        // their combinations.
        m_services.prefs().SetValue(settings::kLogfileShow, turn & 3u);
    } while (m_services.perlThread().GetQueueCount() > 0);
    // The thread has to be told to end before it is waited for. Once it has ended, the last values
    // can be compared without a script still running.
    m_services.perlThread().QueueExit();
    EXPECT_TRUE(m_services.perlThread().WaitForEnd(60000));

    // What the next run reads is what the user set last.
    EXPECT_EQ(m_services.scriptContext().GetPerlFlags(), QStringLiteral("-w -I/tmp/changed-%1").arg(turn));
    // The unmasked turn serves here because the mask removes only bits above the lowest two. If
    // the loop stops at turn 6, the stored value is 2, and 6 and 2 agree in both of those bits.
    EXPECT_EQ(m_services.scriptContext().GetTraceScripts(), (turn & settings::CPrefs::kTraceScriptsBit) != 0);
    EXPECT_EQ(m_services.scriptContext().GetTraceOutput(), (turn & settings::CPrefs::kTraceOutputBit) != 0);
}

TEST_F(ConsoleServicesTest, ThePerlThreadRunsScriptsWhileTheUserSwitchesAndTheServerLinkReconnects)
{
    // The Perl thread reads the session's user name for each run while the
    // user-interface thread switches the user, takes a new server address and
    // reconnects the server link: each side must see whole values
    // (ThreadSanitizer checks the hand-over).
    connections::testing::AuthSvrTestBed bed;
    // The server must be listening before the loop, since each Connect below is expected to
    // succeed.
    ASSERT_TRUE(bed.StartServer());
    access::CSessionAccount& session = m_services.sessionAccount();
    connections::CAuthSvrClient& client = m_services.authSvrClient();
    ASSERT_NO_FATAL_FAILURE(StartPerlRuns(QStringLiteral("Session")));
    int turn = 0;
    do {
        ++turn;
        session.SetUserName(QStringLiteral("operator-%1").arg(turn));
        // Keeps the last number between 1 and 250 however long the loop runs: turn 1 gives 2, turn
        // 249 gives 250 and turn 250 gives 1. The address is only stored in the session; the link
        // itself connects to 127.0.0.1.
        session.SetServerAddress(QStringLiteral("127.0.0.%1").arg(turn % 250 + 1));
        QString error;
        // From the second pass on, the link is already connected, so this replaces a live
        // connection while the scripts run.
        EXPECT_TRUE(client.Connect(QStringLiteral("127.0.0.1"), bed.Port(), error)) << error.toStdString();
    } while (m_services.perlThread().GetQueueCount() > 0);
    m_services.perlThread().QueueExit();
    EXPECT_TRUE(m_services.perlThread().WaitForEnd(60000));

    // What the next run reads is what the session and the link hold last.
    const scripts::CScriptContext& context = m_services.scriptContext();
    EXPECT_EQ(context.GetUserName(), QStringLiteral("operator-%1").arg(turn));
    EXPECT_EQ(context.GetAuthSvrAddress(), QStringLiteral("127.0.0.%1").arg(turn % 250 + 1));
    EXPECT_EQ(context.GetAuthSvrPort(), bed.Port());
    // Compared with the client and not with a fixed value: what matters is that scripts and link
    // agree.
    EXPECT_EQ(context.GetUseAuthSvrProxy(), client.GetUseAuthSvrProxy());
    // A reconnect that fails still changes the port the scripts are given.
    const QString closedPort = QString::number(testsupport::freeLoopbackPort());
    QString error;
    EXPECT_FALSE(client.Connect(QStringLiteral("127.0.0.1"), closedPort, error));
    // Read through the same reference as before, so the context follows the link and holds no port
    // of its own from an earlier call.
    EXPECT_EQ(context.GetAuthSvrPort(), closedPort);
    EXPECT_FALSE(context.GetUseAuthSvrProxy());
}

} // namespace console_services_test
} // namespace tw
