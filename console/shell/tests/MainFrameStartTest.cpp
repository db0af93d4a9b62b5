#include "console/shell/ui/CMainFrame.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/ui/CFadeWnd.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/MessageRegistry.h"
#include "console/shell/RegisteredMessageEvent.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/UnattendedOptions.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/tests/SampleFavourites.h"
#include "console/shell/ui/CSplashWnd.h"
#include "console/tools/tests/RecordedEvents.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTabBar>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_start_test {

// A splash that notes every position it is moved to.
class RecordingSplash final : public StartupSplash {
public:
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

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dynamic_cast<const CSplashWnd*>(watched) != nullptr
            && !shown.contains(watched))
            shown << watched;
        return QObject::eventFilter(watched, event);
    }
};

// The saved sessions' titles, as given.
class ListedSessions final : public SessionTitles {
public:
    ListedSessions(QStringList own, QList<QStringList> mapped)
        : m_own(std::move(own))
        , m_mapped(std::move(mapped))
    {
    }
    QStringList GetTitles() const override { return m_own; }
    QList<QStringList> GetMappedTitles() const override { return m_mapped; }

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
        if (event->type() == MessageRegistry::type(RegisteredMessage::ApplyConfig)) {
            const auto* message = static_cast<const RegisteredMessageEvent*>(event);
            posted.append({ message->wParam(), message->lParam() });
        }
        return QObject::eventFilter(watched, event);
    }
};

// The title of the docking pane whose tab is in front.
QString FrontPane(const CMainFrame& frame)
{
    for (const QTabBar* tabs : frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (tabs->isVisible())
            return tabs->tabText(tabs->currentIndex());
    }
    return {};
}

class MainFrameStartTest : public test::MainFrameFixture {
protected:
    std::unique_ptr<CMainFrame> StartFrame()
    {
        MainFrameNeighbours neighbours = Neighbours(nullptr, m_favourites, m_sessions);
        auto frame = std::make_unique<CMainFrame>(MainFrameContext { m_services,
            { neighbours.alarms, neighbours.threads, neighbours.webPublisher, neighbours.windows, neighbours.services,
                m_startup, neighbours.favourites, neighbours.sessions },
            m_commandLine, m_instance, m_tray, false, &m_events });
        EXPECT_TRUE(frame->Create());
        frame->SetSplashFactory([this](QWidget*, int steps) {
            ++m_splashes;
            m_steps = steps;
            return std::make_unique<RecordingSplash>(m_positions);
        });
        frame->show();
        frame->SaveDefaultLayout();
        QCoreApplication::postEvent(
            frame.get(), new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), 1, 0));
        // The steps post one another; the last starts the tray icon's timer.
        QElapsedTimer waited;
        waited.start();
        while (!frame->IsTimerActive(CMainFrame::kTrayIconTimer) && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return frame;
    }

    testsupport::EnvironmentOverride m_environment;
    RecordingStartup m_startup { m_absent };
    // Null: the absent ones.
    Favourites* m_favourites = nullptr;
    SessionTitles* m_sessions = nullptr;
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
    ASSERT_TRUE(client.RegSetInt(QStringLiteral("Logon count"), 41));
    tw::test::LogCapture log(m_services.diagnosticLog());

    const auto frame = StartFrame();
    ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kTrayIconTimer));
    EXPECT_EQ(m_splashes, 1);
    EXPECT_EQ(m_steps, 30);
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
    ASSERT_GE(path.size(), 4);
    EXPECT_TRUE(path.at(0).endsWith(QStringLiteral("/KOR Perl/bin"))) << path.at(0).toStdString();
    EXPECT_TRUE(path.at(1).endsWith(QStringLiteral("/KOR Utilities")));
    EXPECT_EQ(path.mid(2), (QStringList { QStringLiteral("/usr/bin"), QStringLiteral("/bin") }));
}

TEST_F(MainFrameStartTest, TheFirstStartRecordsTheBuildAndOffersNoImport)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 33 });
    const auto frame = StartFrame();
    EXPECT_TRUE(frame->IsModuleImportPending());
    EXPECT_EQ(m_startup.moduleDialogs, 0);
    frame->CheckModuleImport();
    EXPECT_EQ(m_startup.moduleDialogs, 0) << "the build is recorded now";
}

TEST_F(MainFrameStartTest, AnUnattendedStartTakesTheTraceSwitchesOfItsOptionsFile)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const testsupport::TempFolder logs;
    CUnattendedOptions options;
    options.Build(QStringLiteral("ann"), QStringLiteral("secret"), QStringLiteral("127.0.0.1"), m_bed.Port(), QString(),
        0, 0, 0, QString::fromStdString(logs.path()), 0, 1, 0, 0, QStringLiteral("key"));
    m_commandLine.Parse(QStringLiteral("console -auto=options.txt"));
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.findChild<CSplashWnd*>(), nullptr) << "closed at Ready";
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
        [](const QWidget* window) { return dynamic_cast<const ui::CFadeWnd*>(window) != nullptr; }));
}

TEST_F(MainFrameStartTest, TheSessionNamedAtStartIsLookedUpRecordedAndApplied)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    // Only the first mapping spells it exactly: the exact passes come first.
    ListedSessions sessions({ QStringLiteral("Daily"), QStringLiteral("NIGHTLY") },
        { { QStringLiteral("Weekly"), QStringLiteral("Nightly") }, { QStringLiteral("Nightly") } });
    m_sessions = &sessions;
    m_commandLine.Parse(QStringLiteral("console -session=Nightly"));
    tw::test::LogCapture log(m_services.diagnosticLog());
    ApplyConfigRecorder applied;
    qApp->installEventFilter(&applied);
    const auto frame = StartFrame();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&applied);

    const auto unattended = log.WithTitle(QStringLiteral("Unattended Action"));
    ASSERT_EQ(unattended.size(), 1u);
    EXPECT_EQ(unattended.front()->GetLines(),
        (QStringList { QStringLiteral("Session Found ........: 1"), QStringLiteral("Map Index ............: 1"),
            QStringLiteral("Configuration Index ..: 1"), QStringLiteral("Session ..............: Nightly") }));
    EXPECT_EQ(m_services.sessionStatus().GetSession(), QStringLiteral("Nightly"));
    ASSERT_EQ(applied.posted.size(), 1);
    EXPECT_EQ(applied.posted.front(), (std::pair<qint64, qint64>(0, (1 << 16) | 1)));
}

TEST_F(MainFrameStartTest, ASessionNotFoundIsOnlyLogged)
{
    m_environment.set("PATH", "/usr/bin");
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    ListedSessions sessions({ QStringLiteral("Daily") }, { { QStringLiteral("Weekly") } });
    m_sessions = &sessions;
    m_commandLine.Parse(QStringLiteral("console -cfg=Nightly"));
    tw::test::LogCapture log(m_services.diagnosticLog());
    ApplyConfigRecorder applied;
    qApp->installEventFilter(&applied);
    const auto frame = StartFrame();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&applied);

    const auto unattended = log.WithTitle(QStringLiteral("Unattended Action"));
    ASSERT_EQ(unattended.size(), 1u);
    EXPECT_EQ(unattended.front()->GetLines().front(), QStringLiteral("Session Found ........: 0"));
    EXPECT_EQ(unattended.front()->GetLines().at(1), QStringLiteral("Map Index ............: -1"));
    EXPECT_EQ(m_services.sessionStatus().GetSession(), QLatin1StringView(CSessionStatus::kInteractiveSession));
    EXPECT_TRUE(applied.posted.isEmpty());
}

TEST_F(MainFrameStartTest, ThePaneComesForwardByTheFavouritesAndTheRightsAndTheMenuIsBuilt)
{
    using sample_favourites::SampleFavourites;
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
        const QMenu* popup = frame->FindMenuBarPopup(QStringLiteral("Favorites"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->actions().size(), row.menuItems) << row.what;
        m_favourites = nullptr;
    }
}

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
