#include "console/shell/ui/CMainFrame.h"

#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/core/LogFunctions.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedEvents.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/frame/CommandShortcuts.h"
#include "console/frame/tests/SampleDocuments.h"
#include "console/guiservices/CFadeWnd.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/html/ui/CExportFormat.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/SampleFavourites.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/UnattendedOptions.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CSplashWnd.h"
#include "console/shell/ui/LogWindowStart.h"
#include "console/shell/ui/StartupDatabases.h"
#include "console/tools/ui/ClockDlg.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_start_test {

// A splash that notes every position it is moved to.
class RecordingSplash final : public StartupSplash {
public:
    // Keeps a reference to the caller's list, so the positions can still be read after the frame
    // has destroyed the splash. The list must outlive it.
    explicit RecordingSplash(QList<int>& positions)
        : m_positions(positions)
    {
    }
    void SetProgress(int position) override { m_positions << position; }
    void SetText(const QString&) override { }
    QWidget* Window() const override { return nullptr; }

private:
    QList<int>& m_positions;
};

// The start-up's neighbours: the absent ones, with a security database that
// keeps the login rows and a module dialog that is counted.
class RecordingStartup final : public StartupServices {
public:
    // Databases, stores and telephony are passed on to `absent`, which is held by reference and
    // must outlive this object. Logins and the module dialog are handled here, so a test can
    // inspect them.
    explicit RecordingStartup(StartupServices& absent)
        : m_absent(absent)
    {
    }
    bool OpenDatabase(Database database) override { return m_absent.OpenDatabase(database); }
    bool AddSecurityLogin(const QString& text) override
    {
        logins << text;
        return true;
    }
    bool LoadStore(Store store) override { return m_absent.LoadStore(store); }
    bool InitTapi(QStringList& lines) override { return m_absent.InitTapi(lines); }
    // Counts the call and opens nothing, since a real dialog would stop the test.
    void RunLoadModules(QWidget*) override { ++moduleDialogs; }

    QStringList logins;
    int moduleDialogs = 0;

private:
    StartupServices& m_absent;
};

// Counts the splash windows shown while it filters the application's events.
class SplashCounter final : public QObject {
public:
    // Guarded, so that a later splash at the address of a deleted one counts.
    QList<QPointer<QObject>> shown;

    // A window may be shown more than once, so it is added just the first time. The result of the
    // base class is returned, which lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dynamic_cast<const CSplashWnd*>(watched) != nullptr
            && !shown.contains(watched))
            shown << watched;
        return QObject::eventFilter(watched, event);
    }
};

// The saved sessions' titles, as given.
class ListedSessions final : public SavedSessions {
public:
    // The outer index of `mapped` is the mapping and the inner one the title within it; `own`
    // holds the titles of the user's own library.
    ListedSessions(QStringList own, QList<QStringList> mapped)
        : m_own(std::move(own))
        , m_mapped(std::move(mapped))
    {
    }
    QStringList GetTitles() const override { return m_own; }
    QList<QStringList> GetMappedTitles() const override { return m_mapped; }
    // Titles only: applying one opens nothing.
    std::optional<SessionDefinition> GetSession(int, int) const override { return std::nullopt; }

private:
    QStringList m_own;
    QList<QStringList> m_mapped;
};

// Notes the wParam and lParam of every "RegisteredMessage::ApplyConfig"
// while it filters the application's events.
class ApplyConfigRecorder final : public QObject {
public:
    QList<std::pair<qint64, qint64>> posted;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is checked first, which makes the static_cast valid. The two parameters are
        // copied, because the event itself is deleted after its delivery.
        if (event->type() == MessageRegistry::type(RegisteredMessage::ApplyConfig)) {
            const auto* message = static_cast<const RegisteredMessageEvent*>(event);
            posted.append({ message->wParam(), message->lParam() });
        }
        return QObject::eventFilter(watched, event);
    }
};

// What a start-up with a command line and session titles logged
// under "Unattended Action" and posted as "RegisteredMessage::ApplyConfig".
struct SessionStart {
    QStringList unattended;
    QList<std::pair<qint64, qint64>> applied;
};

// The title of the docking pane whose tab is in front.
QString FrontPane(const CMainFrame& frame)
{
    // Looks at the frame's direct children, where a main window keeps the tab bars of its docking
    // panes, so tab bars deeper inside are passed over. The result is empty when none is visible.
    for (const QTabBar* tabs : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (tabs->isVisible())
            return tabs->tabText(tabs->currentIndex());
    }
    return {};
}

class MainFrameStartTest : public test::MainFrameFixture {
protected:
    // Starts a frame for "ann" with `commandLine` and `sessions`.
    SessionStart StartWithSession(const QString& commandLine, SavedSessions& sessions)
    {
        // The start-up puts its own folders in front of PATH, so the test begins from a known
        // value.
        m_environment.set("PATH", "/usr/bin");
        LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
        m_sessions = &sessions;
        m_commandLine.Parse(commandLine);
        tw::test::LogCapture log(m_services.diagnosticLog());
        ApplyConfigRecorder recorder;
        // Installed before the frame starts, so that a request delivered during the start-up is
        // not missed. One more pass of events afterwards picks up what the last step may have
        // posted.
        qApp->installEventFilter(&recorder);
        const auto frame = StartFrame();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&recorder);
        const auto unattended = log.WithTitle(QStringLiteral("Unattended Action"));
        EXPECT_EQ(unattended.size(), 1u);
        // A missing entry has already failed the check above; the empty list then avoids a call to
        // front() on an empty vector.
        return { unattended.empty() ? QStringList() : unattended.front()->GetLines(), recorder.posted };
    }

    // `prepare`, when given, runs on the frame before the start-up begins.
    std::unique_ptr<CMainFrame> StartFrame(const std::function<void(CMainFrame&)>& prepare = {})
    {
        MainFrameNeighbours neighbours = Neighbours(nullptr, m_favourites, m_sessions);
        // The neighbours are listed one by one to swap the start-up services: a test's own
        // `m_startupServices` if it is set, otherwise the recording one. The rest comes from the
        // fixture.
        auto frame = std::make_unique<CMainFrame>(MainFrameContext { m_services,
            { neighbours.alarms, neighbours.threads, neighbours.webPublisher, neighbours.windows, neighbours.services,
                m_startupServices != nullptr ? *m_startupServices : m_startup, neighbours.favourites,
                neighbours.sessions },
            m_commandLine, m_instance, m_tray, false, &m_events });
        EXPECT_TRUE(frame->Create());
        // Set before the first step, which is when a splash is wanted. The factory notes the
        // number of steps the frame asks for and counts its calls, so a second splash would show.
        frame->SetSplashFactory([this](QWidget*, int steps) {
            ++m_splashes;
            m_steps = steps;
            return std::make_unique<RecordingSplash>(m_positions);
        });
        if (prepare)
            prepare(*frame);
        frame->show();
        // Done before the Start message is handled, so the default is the layout as created and
        // not one changed by the start-up.
        frame->SaveDefaultLayout();
        QCoreApplication::postEvent(
            frame.get(), new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), 1, 0));
        // The steps post one another; the last starts the tray icon's timer.
        QElapsedTimer waited;
        waited.start();
        // Ends when the last step has started the tray icon's timer, or after 30 seconds. In the
        // second case the frame is still returned, so tests that depend on a finished start-up
        // check the timer themselves.
        while (!frame->IsTimerActive(CMainFrame::kTrayIconTimer) && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return frame;
    }

    testsupport::EnvironmentOverride m_environment;
    RecordingStartup m_startup { m_absent };
    // Null: m_startup.
    StartupServices* m_startupServices = nullptr;
    // Null: the absent ones.
    Favourites* m_favourites = nullptr;
    SavedSessions* m_sessions = nullptr;
    // These three add up over the whole test. A test that starts several frames would find the
    // positions and splashes of all of them here.
    QList<int> m_positions;
    int m_splashes = 0;
    int m_steps = 0;
    tools::test::RecordedEvents m_events;
};

TEST_F(MainFrameStartTest, TheFourStepsWalkTheSplashLoadTheDefinitionsAndStartTheTimers)
{
    m_environment.set("PATH", "/usr/bin:/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 87, 89 });
    connections::CAuthSvrClient& client = m_services.authSvrClient();
    // A known count of 41, so that the 42 checked below proves one increase.
    ASSERT_TRUE(client.RegSetInt(QStringLiteral("Logon count"), 41));
    tw::test::LogCapture log(m_services.diagnosticLog());

    const auto frame = StartFrame();
    ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer));
    EXPECT_EQ(m_splashes, 1);
    EXPECT_EQ(m_steps, 30);
    // The positions must rise without a repeat and end at 30, the step count given to the factory.
    // The numbers 12, 15, 22 and 23 are not reported in this set-up, which leaves 16 of the 20
    // from 11 to 30.
    EXPECT_EQ(m_positions, (QList<int> { 11, 13, 14, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30 }));
    EXPECT_EQ(client.RegGetInt(QStringLiteral("Logon count"), 0), 42u);
    for (int timer : { CMainFrame::kExpireAlarmsTimer, CMainFrame::kKeepAliveTimer, CMainFrame::kOneSecondTimer,
             CMainFrame::kHousekeepingTimer })
        EXPECT_TRUE(frame->IsTimerActive(timer)) << timer;
    EXPECT_TRUE(frame->IsStarted());
    EXPECT_EQ(log.WithTitle(QStringLiteral("Ready")).size(), 1u);
    EXPECT_EQ(log.WithTitle(QStringLiteral("Current Users of Tarnwell")).size(), 1u);
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("ann using Tarnwell")))
        << frame->windowTitle().toStdString();

    // The logon record reaches the event log and the security database.
    ASSERT_EQ(m_startup.logins.size(), 1);
    // The record is one text with line feeds: a heading and eight labelled lines. The count is
    // asserted first because at() must not go past the end.
    const QStringList record = m_startup.logins.front().split(QLatin1Char('\n'));
    ASSERT_EQ(record.size(), 9);
    EXPECT_EQ(record.at(0), QStringLiteral("Tarnwell Login"));
    EXPECT_EQ(record.at(1), QStringLiteral("Tarnwell Username .......: ann"));
    EXPECT_EQ(record.at(2), QStringLiteral("Tarnwell Auth Server ....: 127.0.0.1:") + m_bed.Port());
    EXPECT_EQ(record.at(8), QStringLiteral("Windows timestamp .......: 05-Mar-2024 14:03:09"));
    const auto logon = std::find_if(m_events.Entries().begin(), m_events.Entries().end(),
        [](const tools::EventEntry& entry) { return entry.eventId == 7; });
    ASSERT_NE(logon, m_events.Entries().end());
    EXPECT_EQ(logon->category, 3);

    // The product's Perl and utilities folders stand before the old PATH.
    const QStringList path = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    // Two folders from the start-up plus the two set above make at least four. Everything from the
    // third on must be the old value in its old order.
    ASSERT_GE(path.size(), 4);
    EXPECT_TRUE(path.at(0).endsWith(QStringLiteral("/KOR Perl/bin"))) << path.at(0).toStdString();
    EXPECT_TRUE(path.at(1).endsWith(QStringLiteral("/KOR Utilities")));
    EXPECT_EQ(path.mid(2), (QStringList { QStringLiteral("/usr/bin"), QStringLiteral("/bin") }));
}

TEST_F(MainFrameStartTest, TheStartUpOpensTheThreeDatabasesAndWritesTheLogonRow)
{
    // The data sources the databases define go with the test.
    const archive::test::KeptDataSources sources;
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    // Opens the real databases and leaves the other services to the absent ones. It is declared
    // before the frame, which uses it by reference during the start-up.
    StartupDatabases databases(
        m_services.odbcArchive(), m_services.odbcPlayback(), m_services.odbcSecurity(), m_absent);
    m_startupServices = &databases;
    const auto frame = StartFrame();
    EXPECT_TRUE(m_services.odbcArchive().IsOpen());
    EXPECT_TRUE(m_services.odbcPlayback().IsOpen());
    EXPECT_TRUE(m_services.odbcSecurity().IsOpen());
    QProcess sqlite;
    // The row is read by the sqlite3 program, found through the /usr/bin set above, and not
    // through the classes under test. The heading has 14 characters and the line feed makes 15; at
    // two bytes each that is 30 bytes, or 60 hexadecimal digits.
    sqlite.start(QStringLiteral("sqlite3"),
        { m_services.programFolders().GetCommonWorkFolder() + QStringLiteral("/Tarnwell Security.db"),
            QStringLiteral("SELECT hex(substr(LOGINTEXT, 1, 30)) FROM KOR_LOGINS") });
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    // "Tarnwell Login" and a line feed, as UTF-16LE.
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(),
        QByteArray("5400610072006E00770065006C006C0020004C006F00670069006E000A00"));
    m_services.odbcArchive().Close();
    m_services.odbcPlayback().Close();
    m_services.odbcSecurity().Close();
}

TEST_F(MainFrameStartTest, TheFirstStartRecordsTheBuildAndOffersNoImport)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 33 });
    const auto frame = StartFrame();
    EXPECT_TRUE(frame->IsModuleImportPending());
    EXPECT_EQ(m_startup.moduleDialogs, 0);
    // Asks a second time, after the start-up has recorded the build. The counter must stay at
    // zero, so neither the start-up nor this call brings up the module dialog.
    frame->CheckModuleImport();
    EXPECT_EQ(m_startup.moduleDialogs, 0) << "the build is recorded now";
}

TEST_F(MainFrameStartTest, AnUnattendedStartTakesTheTraceSwitchesOfItsOptionsFile)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const testsupport::TempFolder logs;
    CUnattendedOptions options;
    // The single 1 among the number arguments is the switch that has to come out as
    // GetTraceOutput. The others are 0, so GetTraceScripts must stay off.
    options.Build(QStringLiteral("ann"), QStringLiteral("secret"), QStringLiteral("127.0.0.1"), m_bed.Port(), QString(),
        0, 0, 0, QString::fromStdString(logs.path()), 0, 1, 0, 0, QStringLiteral("key"));
    m_commandLine.Parse(QStringLiteral("console -auto=options.txt"));
    // The options are handed over directly, after the parse has seen -auto, so the test needs no
    // options file on disk.
    m_commandLine.ApplyUnattendedOptions(options);
    const auto frame = StartFrame();
    ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer));
    EXPECT_TRUE(m_services.prefs().GetTraceOutput()) << "replies coming in are traced";
    EXPECT_FALSE(m_services.prefs().GetTraceScripts());
    EXPECT_TRUE(m_services.diagnosticLog().GetDiagnosticLogFileName().startsWith(QString::fromStdString(logs.path())));
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" (Unattended Operation)")));
}

TEST_F(MainFrameStartTest, TheSplashWindowFadesOutWhenTheSettingsAskForIt)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    m_services.prefs().SetValue(settings::kSplashFade, 1);
    // StartFrame is not used here, since its factory would replace the splash. This frame keeps
    // the real splash window, whose fading is the point of the test.
    MainFrameNeighbours neighbours = Neighbours();
    CMainFrame frame(MainFrameContext { m_services, neighbours, m_commandLine, m_instance, m_tray, false });
    ASSERT_TRUE(frame.Create());
    frame.show();
    // The steps may all run within one pass of the event loop, so splashes
    // are counted as they are shown.
    SplashCounter splashes;
    qApp->installEventFilter(&splashes);
    QCoreApplication::postEvent(
        &frame, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), 1, 0));
    QElapsedTimer waited;
    waited.start();
    while (!frame.IsTimerActive(CMainFrame::kTrayIconTimer) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qApp->removeEventFilter(&splashes);
    ASSERT_TRUE(frame.IsTimerActive(CMainFrame::kTrayIconTimer));
    EXPECT_EQ(splashes.shown.size(), 1) << "one splash for the four steps";
    // processEvents does not carry out deferred deletions by itself, so they are sent explicitly.
    // Otherwise the closed splash could still be found among the frame's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.findChild<CSplashWnd*>(), nullptr) << "closed at Ready";
    // The fading picture is a window of its own and not a child of the frame, so it is looked for
    // among the top-level windows.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
        [](const QWidget* window) { return dynamic_cast<const ui::CFadeWnd*>(window) != nullptr; }));
}

TEST_F(MainFrameStartTest, TheSessionNamedAtStartIsLookedUpRecordedAndApplied)
{
    // Only the first mapping spells it exactly: the exact passes come first.
    ListedSessions sessions({ QStringLiteral("Daily"), QStringLiteral("NIGHTLY") },
        { { QStringLiteral("Weekly"), QStringLiteral("Nightly") }, { QStringLiteral("Nightly") } });
    const SessionStart start = StartWithSession(QStringLiteral("console -session=Nightly"), sessions);

    EXPECT_EQ(start.unattended,
        (QStringList { QStringLiteral("Session Found ........: 1"), QStringLiteral("Map Index ............: 1"),
            QStringLiteral("Configuration Index ..: 1"), QStringLiteral("Session ..............: Nightly") }));
    EXPECT_EQ(m_services.sessionStatus().GetSession(), QStringLiteral("Nightly"));
    ASSERT_EQ(start.applied.size(), 1);
    // The lParam holds the mapping in its upper 16 bits and the title's index in the lower ones.
    // "Nightly" is at index 1 of the first mapping, and mappings count from 1, so the value is (1
    // << 16) | 1 = 65537. The same title in the second mapping comes too late.
    EXPECT_EQ(start.applied.front(), (std::pair<qint64, qint64>(0, (1 << 16) | 1)));
}

TEST_F(MainFrameStartTest, ASessionNotFoundIsOnlyLogged)
{
    ListedSessions sessions({ QStringLiteral("Daily") }, { { QStringLiteral("Weekly") } });
    const SessionStart start = StartWithSession(QStringLiteral("console -cfg=Nightly"), sessions);

    ASSERT_EQ(start.unattended.size(), 4);
    EXPECT_EQ(start.unattended.front(), QStringLiteral("Session Found ........: 0"));
    // Without a match the map index is -1, the session stays the interactive one and no
    // ApplyConfig is sent.
    EXPECT_EQ(start.unattended.at(1), QStringLiteral("Map Index ............: -1"));
    EXPECT_EQ(m_services.sessionStatus().GetSession(), QLatin1StringView(CSessionStatus::kInteractiveSession));
    EXPECT_TRUE(start.applied.isEmpty());
}

TEST_F(MainFrameStartTest, ThePaneComesForwardByTheFavouritesAndTheRightsAndTheMenuIsBuilt)
{
    using selection::sample_favourites::SampleFavourites;
    // The rows show which part each right plays: without 89 the selection pane stays closed, and
    // without 87 the favourites pane does. Favourites come to the front when there is one to show
    // and their pane may open. The menu then has 4 items; in the other cases it has 2.
    const struct {
        const char* what;
        bool favourite;
        std::initializer_list<int> rights;
        bool selectionOpen;
        bool favouritesOpen;
        // The pane in front of the other.
        int front;
        qsizetype menuItems;
    } cases[] = {
        { "a favourite and both rights", true, { 87, 89 }, true, true, CMainFrame::kFavouritesPane, 4 },
        { "no favourite and both rights", false, { 87, 89 }, true, true, CMainFrame::kSelectionPane, 2 },
        { "a favourite, no selection window", true, { 87 }, false, true, CMainFrame::kFavouritesPane, 4 },
        { "a favourite, no favourites window", true, { 89 }, true, false, CMainFrame::kSelectionPane, 2 },
    };
    m_environment.set("PATH", "/usr/bin");
    for (const auto& row : cases) {
        // Made anew for each row and declared before the frame, so the frame is destroyed first.
        // The fixture's pointer is cleared at the end of the row and does not outlive the object.
        SampleFavourites favourites;
        if (row.favourite)
            favourites.Add(QStringLiteral("Disk Space"), 0);
        favourites.Renumber();
        m_favourites = &favourites;
        LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), row.rights);
        const auto frame = StartFrame();
        ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer)) << row.what;
        EXPECT_EQ(frame->IsPaneOpen(CMainFrame::kSelectionPane), row.selectionOpen) << row.what;
        EXPECT_EQ(frame->IsPaneOpen(CMainFrame::kFavouritesPane), row.favouritesOpen) << row.what;
        EXPECT_EQ(FrontPane(*frame), frame->PaneBar(row.front)->windowTitle()) << row.what;
        // The start-up filled the favourites pane first, and the pane in
        // front holds its selection bar.
        EXPECT_EQ(frame->GetFavouritesWindow()->Tree(selection::kFavoritesCategory)->Model().rowCount(),
            row.favourite ? 1 : 0)
            << row.what;
        EXPECT_TRUE(frame->GetFavouritesWindow()->IsInitialised()) << row.what;
        const QWidget* front
            = row.front == CMainFrame::kSelectionPane ? frame->GetSelectionBar() : frame->GetFavouritesWindow();
        EXPECT_EQ(front->parentWidget(), frame->PaneBar(row.front)->ClientArea()) << row.what;
        const QMenu* popup = frame->FindMenuBarPopup(QStringLiteral("Favorites"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->actions().size(), row.menuItems) << row.what;
        m_favourites = nullptr;
    }
}

// The index of the first top-level item whose text ends in `title`; -1
// when there is none.
int IndexOf(const QTreeWidget& tree, const QString& title)
{
    // Compared by its ending, because an item's text may have more in front of the title.
    for (int item = 0; item < tree.topLevelItemCount(); ++item) {
        if (tree.topLevelItem(item)->text(0).endsWith(title))
            return item;
    }
    return -1;
}

TEST_F(MainFrameStartTest, TheLogWindowStartsHiddenAndShowsTheStartUpEntriesBeforeReady)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    m_services.prefs().SetStartupClock(true);
    m_services.prefs().SetValue(settings::kClockDisplay, 1);
    // The starter has to be in place before the first step runs, which is what the `prepare`
    // argument is for. It captures the frame by reference and is called during the start-up.
    const auto frame = StartFrame([this](CMainFrame& started) {
        started.SetLogWindowStart([this, &started] { StartLogWindow(started, m_services.diagnosticLog()); });
    });
    ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer));
    ui::CLogfileFrame* log = frame->LogWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->parentWidget()->isHidden()) << "there, but hidden";
    EXPECT_TRUE(m_services.diagnosticLog().IsLogWindowReady());

    // The client information first, then what was queued since the start,
    // then "Ready", which was written while the window was ready.
    ui::CLogfileView& view = log->View();
    QCoreApplication::sendPostedEvents(&view);
    view.ShowPendingEntries();
    const QTreeWidget& general = *view.Tree(ui::CLogfileView::GeneralTab);
    const int client = IndexOf(general, QStringLiteral("Management Console"));
    const int users = IndexOf(general, QStringLiteral("Current Users of Tarnwell"));
    const int ready = IndexOf(general, QStringLiteral("Ready"));
    // IndexOf gives -1 for a missing title, so these three checks cover presence as well as order:
    // once the client entry is at 0, a missing entry for the users or for Ready would fail its
    // comparison.
    EXPECT_EQ(client, 0);
    EXPECT_GT(users, client);
    EXPECT_GT(ready, users);

    // Shown again, its Export and Send are the console's: the export dialog
    // and the mail program.
    ASSERT_EQ(frame->OpenLogWindow(), log);
    EXPECT_TRUE(view.isVisible());
    QAction* exported = view.Commands().Action(ui::CLogfileView::ID_LOG_EXPORT);
    QAction* send = view.Commands().Action(ui::CLogfileView::ID_LOG_SEND);
    view.Commands().UpdateCommandUI({ exported, send }, true);
    EXPECT_TRUE(exported->isEnabled());
    EXPECT_TRUE(send->isEnabled());
    bool exportDialog = false;
    // The export dialog is modal, so trigger() returns only after it has closed. The timer is set
    // first and fires inside the dialog's event loop. It closes a dialog of the wrong kind too, so
    // that a failure does not hang the test.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        exportDialog = qobject_cast<html::CExportFormat*>(dialog) != nullptr;
        if (dialog != nullptr)
            dialog->close();
    });
    exported->trigger();
    EXPECT_TRUE(exportDialog);

    // The shortcuts of the menu built at step 1, and the clock of the settings.
    const auto* shortcuts = frame->findChild<CommandShortcuts*>();
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_EQ(shortcuts->Installed(), m_services.commandTexts().BuildAcceleratorTable());
    ASSERT_NE(frame->ClockWindow(), nullptr);
    EXPECT_TRUE(frame->ClockWindow()->isVisible());
}

// After "Ready" the log window is hidden, and each way back shows it: its
// tab, its item in the Window menu, "Lo&gfile" by Alt+G (which puts it away
// again when it is in front), and the error pane, on the Errors tab. Its
// Send then hands the tab's text to the mail program.
TEST_F(MainFrameStartTest, TheHiddenLogWindowComesBackByItsTabTheWindowMenuAltGAndTheErrorPane)
{
    testsupport::TempFolder programs("tw-mailer");
    // Stands in for the desktop's mail command and notes its arguments. It is set up before the
    // frame starts and is used at the very end, by Send.
    const testsupport::RecordingProgram mailer(programs, m_environment, "xdg-email");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = StartFrame([this](CMainFrame& started) {
        started.SetLogWindowStart([this, &started] { StartLogWindow(started, m_services.diagnosticLog()); });
    });
    ui::CLogfileFrame* log = frame->LogWindow();
    ASSERT_NE(log, nullptr);
    auto* child = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    ASSERT_NE(child, nullptr);
    // Another document window in front, as the welcome page would be.
    const auto opened = frame->OpenDocument<sample_documents::SampleDisplay>(
        WindowKind::Display, QStringLiteral("Other"), QStringLiteral("Other"));
    ASSERT_TRUE(opened.isOk());
    QWidget* other = *opened;
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Being visible is not enough, since another document may cover the window. It must also be
    // the active MDI child and not minimised.
    const auto shown
        = [&] { return child->isVisible() && !child->isMinimized() && frame->MdiClient()->activeSubWindow() == child; };
    // Brings back the starting point between the ways tried. Closing the log hides its MDI child
    // and keeps the object, so `log` and `child` stay usable, and the other document is made
    // active again.
    const auto putAway = [&] {
        log->close();
        ASSERT_TRUE(child->isHidden());
        frame->MdiClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    };
    ASSERT_FALSE(shown()) << "hidden after the start-up";

    // The tab: still there, and a click shows the window.
    frame->MdiClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    QTabBar* tabs = frame->MdiClient()->TabBar();
    ASSERT_NE(tabs, nullptr);
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QStringLiteral("Logfile"))
            tab = i;
    }
    ASSERT_GE(tab, 0);
    EXPECT_TRUE(tabs->isTabEnabled(tab));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    EXPECT_TRUE(shown()) << "by the tab";

    // Window > "1 Logfile".
    putAway();
    frame->RefreshWindowMenu();
    QMenu* window = frame->FindMenuBarPopup(QStringLiteral("Window"));
    ASSERT_NE(window, nullptr);
    QAction* item = nullptr;
    QStringList items;
    for (QAction* action : window->actions()) {
        items += action->text();
        // Entries that arrived while the log was away mark its title with " *".
        if (action->text().remove(u'&').contains(QStringLiteral(" Logfile")))
            item = action;
    }
    ASSERT_NE(item, nullptr) << items.join(u'|').toStdString();
    item->trigger();
    EXPECT_TRUE(shown()) << "by the Window menu";

    // Alt+G: in front, it is put away; then it comes back.
    QTest::keyClick(frame.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(child->isHidden()) << "Alt+G on the window in front";
    QTest::keyClick(frame.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(shown()) << "by Alt+G";

    // An error the user has not seen lights the error pane; its double-click
    // opens the log on the Errors tab.
    putAway();
    ui::CLogfileView& view = log->View();
    // The General tab is chosen first, so that finding the Errors tab selected later proves that
    // the double-click changed it.
    view.SelectTab(ui::CLogfileView::GeneralTab);
    LogLines(QStringLiteral("Something failed"), { QStringLiteral("why") }, 2, 1);
    // Handled in two rounds: the first brings the new entry to the view, ShowPendingEntries then
    // takes it in, and the second delivers what that posted in turn. The error pane is checked
    // after both.
    QCoreApplication::sendPostedEvents();
    view.ShowPendingEntries();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(frame->StatusBar()->IsErrorPending());
    frame->StatusBar()->OnDoubleClick(CMainStatusBar::Error);
    EXPECT_TRUE(shown()) << "by the error pane";
    EXPECT_EQ(view.SelectedTab(), ui::CLogfileView::ErrorsTab);

    // Send: the mail program gets the Errors tab's text.
    QAction* send = view.Commands().Action(ui::CLogfileView::ID_LOG_SEND);
    view.Commands().UpdateCommandUI({ send }, true);
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.recorded(); }, 10000));
    const std::vector<std::string> arguments = mailer.arguments();
    // At least three arguments are required before the third is read, which is expected to name
    // the tab that was in front.
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(arguments[2], "Logfile - Errors");
}

TEST_F(MainFrameStartTest, EachMissingPartHasALineOfItsOwnWithTheRightVerb)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    tw::test::LogCapture log(m_services.diagnosticLog());
    const auto frame = StartFrame();
    QStringList lines;
    for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Not available")))
        lines += entry->GetLines();
    for (const char* line :
        { "The GSM address book is not part of this build.", "The archive database is not part of this build." })
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    // The background threads are the console's own, started with the frame.
    EXPECT_TRUE(lines.filter(QStringLiteral("thread")).isEmpty());
    // The threads must really run, which gives the missing "thread" line its meaning: nothing was
    // reported because they were started.
    for (const alarms::CBackgroundProcessingThread* thread :
        { &m_services.alarmsThread(), &m_services.perlThread(), &m_services.trendingThread() })
        EXPECT_TRUE(thread->IsRunning());
    // The kinds of definition not built yet say so under their own titles.
    QStringList reports;
    for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Reports")))
        reports += entry->GetLines();
    EXPECT_TRUE(reports.contains(QStringLiteral("Reports are not available in this build.")));
    // A comma would mean that several parts share one line. With one part per line the verb can
    // agree with it, "is" or "are".
    for (const QString& line : std::as_const(lines))
        EXPECT_FALSE(line.contains(u',')) << line.toStdString();
}

TEST_F(MainFrameStartTest, WithoutAStarterTheLogKeepsItsReceiver)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    tw::test::LogCapture log(m_services.diagnosticLog());
    const auto frame = StartFrame();
    // The capture must still receive "Ready" exactly once, although no log window was made to take
    // over the entries.
    EXPECT_EQ(frame->LogWindow(), nullptr);
    EXPECT_EQ(log.WithTitle(QStringLiteral("Ready")).size(), 1u);
}

TEST_F(MainFrameStartTest, TheClockOpensAtStartOnlyWhenItsSettingsAskForIt)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    struct Case {
        bool startupClock;
        int display;
        bool opens;
    };
    // Both settings have to agree. With the switch off, display 1 opens nothing; with it on, 1 and
    // 2 open the clock while 0 and 3 do not. The call returns the display setting in every case,
    // so the window itself is checked as well.
    for (const Case& test : { Case { false, 1, false }, Case { true, 0, false }, Case { true, 1, true },
             Case { true, 2, true }, Case { true, 3, false } }) {
        m_services.prefs().SetStartupClock(test.startupClock);
        m_services.prefs().SetValue(settings::kClockDisplay, std::uint32_t(test.display));
        const auto frame = MakeFrame();
        EXPECT_EQ(frame->ShowClockAtStart(), test.display);
        EXPECT_EQ(frame->ClockWindow() != nullptr && frame->ClockWindow()->isVisible(), test.opens)
            << test.startupClock << " " << test.display;
    }
}

TEST_F(MainFrameStartTest, TheWelcomePageOpensUnlessTheCommandLineOrTheSettingsSayNo)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    struct Case {
        const char* line;
        bool welcomeScreen;
        bool htmlEnabled;
        qsizetype viewers;
    };
    for (const Case& test : { Case { "console", true, true, 1 }, Case { "console -nowelcome", true, true, 0 },
             Case { "console -nohtml", true, false, 0 }, Case { "console", false, true, 0 } }) {
        // A fresh object for each case, so that a switch such as -nowelcome does not carry over
        // into the next one.
        m_commandLine = CCommandLine();
        m_commandLine.Parse(QString::fromLatin1(test.line));
        m_services.prefs().SetWelcomeScreen(test.welcomeScreen);
        const auto frame = StartFrame();
        ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer));
        EXPECT_EQ(frame->IsHtmlEnabled(), test.htmlEnabled) << test.line;
        // The welcome page is counted as a window of the HtmlViewer kind. It is missing with
        // -nowelcome, with -nohtml, which also turns the browser off, and with the setting off.
        const QList<OpenWindow> viewers = frame->Windows().Windows(WindowKind::HtmlViewer);
        EXPECT_EQ(viewers.size(), test.viewers) << test.line << " " << test.welcomeScreen;
        if (!viewers.isEmpty()) {
            EXPECT_FALSE(viewers.front().window->windowTitle().isEmpty());
        }
    }
}

// Dots fill the space between a label and its colon, so a longer product name must move the colon
// of the lines without it as well. With "Tarnwell" the username line has 8 + 1 + 8 + 1 + 7
// characters before the colon, which puts it at index 25, just as in "Windows timestamp .......:".
TEST(MainFrameLogonRecordTest, TheLineBlockStaysAlignedForAnyProductName)
{
    for (const char* product : { "KOR", "Tarnwell", "A Much Longer Product" }) {
        const QStringList lines = CMainFrame::LogonRecordLines(QString::fromLatin1(product), QStringLiteral("u"),
            QStringLiteral("s:1"), QStringLiteral("w"), QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("e"),
            QStringLiteral("v"), QStringLiteral("t"));
        ASSERT_EQ(lines.size(), 9);
        const qsizetype colon = lines.at(1).indexOf(QStringLiteral(": "));
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines.at(i).indexOf(QStringLiteral(": ")), colon) << product << " line " << i;
    }
}

} // namespace main_frame_start_test
} // namespace tw::shell
