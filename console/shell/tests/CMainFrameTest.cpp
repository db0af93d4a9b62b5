/*
 * Runs the main frame over the services of MainFrameFixture, from its bars, menus, shortcuts and
 * panes to its layout files, placement, timers, agent definitions and closing. A test logs a user
 * on first, since the privileges given there decide what the frame allows, and then makes its
 * frame. A close that is carried out ends the process, so those tests run it in a death test: the
 * child process closes, and the parent judges it by its exit code, its error output and the files
 * it leaves behind. Nothing the child changes in memory comes back to the parent.
 */
#include "console/shell/ui/CMainFrame.h"

#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/display/CellPools.h"
#include "console/display/DspCell.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/frame/CommandShortcuts.h"
#include "console/frame/tests/SampleDocuments.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/scripts/tests/ProcessProbe.h"
#include "console/settings/PrefsStorage.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/shell/ui/CMenuBarPopups.h"
#include "console/shell/ui/KeepAlive.h"
#include "console/tools/ui/ClockWnd.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "platform/hostinfo/HostInfo.h"
#include "platform/service/FakeServiceControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace tw::shell {
namespace cmain_frame_test {

// The frame over the console's services, logged on to a real server.
class CMainFrameTest : public test::MainFrameFixture { };

// The titles keep their ampersands, so comparing them checks the mnemonics as well: "Displa&y"
// differs from "&Display".
QStringList MenuTitles(const QMenuBar* bar)
{
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

// Threads that end as soon as their exit item is queued; each
// exit item is reported on the error stream, where a death test reads it.
class ReportingThreads final : public BackgroundThreads {
public:
    void Start() override { }
    void QueueExit(Thread thread) override
    {
        // Indexed by the Thread value, so the names must stand in the order of that enumeration,
        // and a further thread would need a name here.
        static constexpr const char* kNames[] = { "alarms", "perl", "trending" };
        std::fprintf(stderr, "exit %s\n", kNames[thread]);
        std::fflush(stderr);
    }
    // Reports each thread as stopped at once, so closing does not have to wait.
    bool WaitForStop(Thread, std::uint32_t) override { return true; }
    void EndRunningItem(Thread) override { }
    int GetQueueCount(Thread) const override { return 0; }
};

TEST_F(CMainFrameTest, TheFrameHasItsNamedBarsPanesAndWindowTabs)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    frame->show();

    ASSERT_NE(frame->menuBar(), nullptr);
    EXPECT_EQ(frame->menuBar()->objectName(), QStringLiteral("Menu Bar"));
    EXPECT_EQ(MenuTitles(frame->menuBar()),
        (QStringList { QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("Displa&y"),
            QStringLiteral("&Chart"), QStringLiteral("&Layout"), QStringLiteral("&Options"),
            QStringLiteral("&Managers"), QStringLiteral("&Tools"), QStringLiteral("Favorites"),
            QStringLiteral("&Window"), QStringLiteral("&Help") }));
    for (const char* title : { "Main", "Display", "Chart", "Clock" }) {
        const auto* bar = frame->findChild<QToolBar*>(QString::fromLatin1(title));
        ASSERT_NE(bar, nullptr) << title;
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(title));
    }
    // The clock bar is created with the others, so it can be found by name above, but it starts
    // hidden.
    EXPECT_FALSE(frame->ToolBar(CMainFrame::kClockBar)->isVisible());
    // These controls have their numeric id in decimal as object name.
    EXPECT_EQ(frame->ClockControl()->objectName(), QStringLiteral("34329"));
    EXPECT_EQ(frame->StatusBar()->objectName(), QStringLiteral("59393"));
    EXPECT_TRUE(frame->StatusBar()->isVisible());
    EXPECT_EQ(frame->AlarmBar()->objectName(), QStringLiteral("59408"));
    EXPECT_FALSE(frame->IsAlarmBarVisible());

    EXPECT_EQ(frame->PaneBar(CMainFrame::kSelectionPane)->windowTitle(), QStringLiteral("Selection"));
    EXPECT_EQ(frame->PaneBar(CMainFrame::kFavouritesPane)->windowTitle(), QStringLiteral("Favorites"));
    EXPECT_EQ(frame->PaneBar(CMainFrame::kDisplayCyclerPane)->windowTitle(), QStringLiteral("Display Cycler"));
    // Qt lists the other docks of a tab group and leaves out the one asked about, so a single
    // entry means that the two panes share one group.
    EXPECT_EQ(frame->tabifiedDockWidgets(frame->PaneBar(CMainFrame::kFavouritesPane)),
        QList<QDockWidget*> { frame->PaneBar(CMainFrame::kSelectionPane) });
    EXPECT_TRUE(frame->IsPaneOpen(CMainFrame::kSelectionPane));
    EXPECT_FALSE(frame->IsPaneOpen(CMainFrame::kDisplayCyclerPane));

    // Document windows open as tabs, through the window registry, and are
    // listed in the Window menu.
    constexpr int kDocumentCommand = 33300;
    QList<sample_documents::SampleDisplay*> documents;
    for (const char* title : { "Services", "Processes" }) {
        const auto opened = frame->OpenDocument<sample_documents::SampleDisplay>(
            WindowKind::Display, QString::fromLatin1(title), QString::fromLatin1(title));
        // The result must be checked before it is dereferenced. Both documents then handle the
        // same command, so that only the choice of the active one can decide later which of them
        // runs it.
        ASSERT_TRUE(opened.isOk());
        (*opened)->Handle(kDocumentCommand);
        documents.append(*opened);
    }
    EXPECT_EQ(frame->MdiClient()->viewMode(), QMdiArea::TabbedView);
    ASSERT_NE(frame->MdiClient()->TabBar(), nullptr);
    EXPECT_EQ(frame->MdiClient()->TabBar()->count(), 2);
    CMenuBarPopups popups;
    popups.Find(*frame, true);
    ASSERT_NE(popups.layout, nullptr);
    EXPECT_EQ(popups.layout->title(), QStringLiteral("&Layout"));
    EXPECT_EQ(popups.options->title(), QStringLiteral("&Options"));
    EXPECT_EQ(popups.display->title(), QStringLiteral("Displa&y"));
    EXPECT_EQ(popups.chart->title(), QStringLiteral("&Chart"));
    QMenu* windowMenu = frame->FindMenuBarPopup(QStringLiteral("Window"));
    ASSERT_NE(windowMenu, nullptr);
    QStringList listed;
    QAction* processes = nullptr;
    for (QAction* action : windowMenu->actions()) {
        // Picks out the document entries, which look like "&1 Processes": an ampersand, a digit
        // and a space. A text that starts with an ampersand and contains a space has at least two
        // characters, so at(1) is within range.
        if (action->isVisible() && action->text().contains(QLatin1Char(' ')) && action->text().startsWith(u'&')
            && action->text().at(1).isDigit()) {
            listed << action->text();
            if (action->text().endsWith(QStringLiteral("Processes")))
                processes = action;
        }
    }
    // The document opened last is listed first.
    EXPECT_EQ(listed, (QStringList { QStringLiteral("&1 Processes"), QStringLiteral("&2 Services") }));
    ASSERT_NE(processes, nullptr);
    processes->trigger();
    ASSERT_NE(frame->MdiClient()->activeSubWindow(), nullptr);
    EXPECT_EQ(frame->MdiClient()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Processes"));
    // The frame's commands reach the active document.
    EXPECT_EQ(frame->Router().Execute(kDocumentCommand), CommandRouter::Outcome::Ran);
    // documents[0] is "Services" and documents[1] is "Processes", which was activated through the
    // menu. The command must have run there once and not in the other.
    EXPECT_TRUE(documents[0]->ran.isEmpty());
    EXPECT_EQ(documents[1]->ran, QList<int> { kDocumentCommand });
    EXPECT_EQ(frame->Windows().FindByDefinition(WindowKind::Display, QStringLiteral("Services")).size(), 1);
    EXPECT_EQ(frame->Windows().CloseAll(), 0);
    // Lets the events left over from closing run before the registry and the tabs are counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->Windows().Windows().isEmpty());
    EXPECT_EQ(frame->MdiClient()->TabBar()->count(), 0);
}

TEST_F(CMainFrameTest, AFrameWithSkinsSwitchedOnSaysThatThereAreNone)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    tw::test::LogCapture log(m_services.diagnosticLog());
    // One log capture spans both passes, so the pass without skins has to come first: an entry
    // from the other would be counted in it too.
    for (const bool skins : { false, true }) {
        m_services.prefs().SetValue(settings::kSkinsEnable, skins ? 1 : 0);
        const auto frame = MakeFrame();
        const auto missing = log.WithTitle(QStringLiteral("Not available"));
        EXPECT_EQ(std::count_if(missing.begin(), missing.end(),
                      [](const auto* entry) {
                          return entry->GetLines().contains(QStringLiteral("Skins are not part of this build."));
                      }),
            skins ? 1 : 0);
    }
}

TEST_F(CMainFrameTest, TheMainMenuCarriesTheShortcutsAndTheFrameHoldsThem)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();

    const auto* shortcuts = frame->findChild<CommandShortcuts*>();
    ASSERT_NE(shortcuts, nullptr);
    const CCommandTexts::AcceleratorTable bound = m_services.commandTexts().BuildAcceleratorTable();
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(bound.isEmpty());
    EXPECT_EQ(shortcuts->Installed(), bound);
    // Each bound menu item shows its shortcut after a tab.
    QList<QAction*> actions;
    // findChildren goes down through all levels, so items of submenus are collected as well.
    for (const QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        actions += menu->actions();
    for (const CCommandTexts::Accelerator& accelerator : bound) {
        // A menu item carries its command number as its data, which ties it to the accelerator.
        const auto item = std::find_if(actions.begin(), actions.end(),
            [&](const QAction* action) { return action->data().toInt() == accelerator.command; });
        ASSERT_NE(item, actions.end()) << accelerator.command;
        EXPECT_TRUE((*item)->text().endsWith(u'\t' + m_services.commandTexts().GetShortcutText(accelerator.command)))
            << (*item)->text().toStdString();
    }
}

// "Become User" is a submenu of "KOR &Users", not a caption naming the path.
TEST_F(CMainFrameTest, TheManagersMenuHoldsBecomeUserInsideKorUsers)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    QMenu* managers = frame->FindMenuBarPopup(QStringLiteral("Managers"));
    ASSERT_NE(managers, nullptr);
    // Compares the whole caption with its ampersand, and gives null when there is no such submenu
    // directly in this menu.
    const auto submenu = [](const QMenu& menu, const QString& caption) -> QMenu* {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr && action->text() == caption)
                return action->menu();
        }
        return nullptr;
    };
    // Turns a menu into numbers that can be compared in one step: -1 for a submenu, the command
    // for an item, and 0 for a separator, which has no data.
    const auto commands = [](const QMenu& menu) {
        QList<int> list;
        for (const QAction* action : menu.actions())
            list << (action->menu() != nullptr ? -1 : action->data().toInt());
        return list;
    };
    QStringList captions;
    for (const QAction* action : managers->actions()) {
        if (action->menu() != nullptr)
            captions << action->text();
    }
    EXPECT_EQ(captions,
        (QStringList {
            QStringLiteral("KOR &Users"), QStringLiteral("&Displays"), QStringLiteral("&Virtual Desktop") }));
    QMenu* users = submenu(*managers, QStringLiteral("KOR &Users"));
    ASSERT_NE(users, nullptr);
    // Accounts, Profiles, Master Profile, Tokens, a separator, Mappings,
    // Agents, Settings, a separator, then the submenu.
    EXPECT_EQ(commands(*users), (QList<int> { 32862, 33885, 34127, 33886, 0, 33877, 33875, 33876, 0, -1 }));
    QMenu* become = submenu(*users, QStringLiteral("Become User"));
    ASSERT_NE(become, nullptr);
    EXPECT_EQ(commands(*become), (QList<int> { 34318, 33878 }));
}

TEST_F(CMainFrameTest, LoadingALayoutGivesTheShortcutsTheBoundTableAgain)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    auto* shortcuts = frame->findChild<CommandShortcuts*>();
    ASSERT_NE(shortcuts, nullptr);
    const CCommandTexts::AcceleratorTable bound = m_services.commandTexts().BuildAcceleratorTable();
    frame->SaveDefaultLayout();
    for (const QString& file : { frame->LayoutFiles().defaultFile, frame->LayoutFiles().layoutFile }) {
        // Emptied before each load, so the table can only be back if LoadLayout installed it
        // again. It must do so for the default file just saved and also for a layout file that
        // does not exist.
        shortcuts->Install({});
        frame->LoadLayout(file); // the state file is missing
        EXPECT_EQ(shortcuts->Installed(), bound) << file.toStdString();
    }
}

TEST_F(CMainFrameTest, RuntimeInstallationDropsTheChartBarAndStacksThePanes)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    // The argument asks for a runtime installation, which has its own pane caption and fewer menus
    // and bars.
    const auto frame = MakeFrame(true);
    EXPECT_EQ(frame->PaneBar(CMainFrame::kFavouritesPane)->windowTitle(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(frame->ToolBar(CMainFrame::kChartBar), nullptr);
    // No other dock shares a tab group with this pane, unlike in the full installation, where the
    // selection pane does.
    EXPECT_TRUE(frame->tabifiedDockWidgets(frame->PaneBar(CMainFrame::kFavouritesPane)).isEmpty());
    const QStringList titles = MenuTitles(frame->menuBar());
    for (const char* dropped : { "&Managers", "&Chart", "&Tools", "Favorites" })
        EXPECT_FALSE(titles.contains(QString::fromLatin1(dropped))) << dropped;
    CMenuBarPopups popups;
    popups.Find(*frame, true);
    // Popups that were dropped from the menu bar are reported as null, so users of CMenuBarPopups
    // must check for it.
    EXPECT_EQ(popups.chart, nullptr);
    EXPECT_EQ(popups.layout, frame->FindMenuBarPopup(QStringLiteral("Layout")));
    const QMenu* view = frame->FindMenuBarPopup(QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    for (const QAction* action : view->actions())
        EXPECT_NE(ui::CommandMap::CommandOf(action), 33662) << "the alarm bar command is gone";
}

// A key runs only a command whose item the frame's menus or bars show: a
// runtime installation drops the display cycler's item, and F9 with it.
TEST_F(CMainFrameTest, EveryKeyOfTheFrameStandsForAnItemItShows)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    for (const bool runtime : { false, true }) {
        const auto frame = MakeFrame(runtime);
        QSet<int> shown;
        // A lambda cannot call itself by name, so it is passed to itself as `self`. Entries with a
        // submenu are followed down and only the items at the end are recorded.
        const auto take = [&](const QList<QAction*>& actions, const auto& self) -> void {
            for (const QAction* action : actions) {
                if (action->menu() != nullptr)
                    self(action->menu()->actions(), self);
                else
                    shown.insert(ui::CommandMap::CommandOf(action));
            }
        };
        take(frame->menuBar()->actions(), take);
        for (const CMainFrame::Bar bar :
            { CMainFrame::kMainBar, CMainFrame::kDisplayBar, CMainFrame::kChartBar, CMainFrame::kClockBar }) {
            // The chart bar is null in a runtime installation.
            if (const QToolBar* toolbar = frame->ToolBar(bar))
                take(toolbar->actions(), take);
        }
        const auto* shortcuts = frame->findChild<CommandShortcuts*>();
        ASSERT_NE(shortcuts, nullptr);
        for (const CCommandTexts::Accelerator& accelerator : shortcuts->Installed()) {
            EXPECT_TRUE(shown.contains(accelerator.command))
                << QKeySequence(accelerator.key).toString().toStdString() << " runs " << accelerator.command
                << (runtime ? " in a runtime installation" : "");
        }
        // The F9 binding is there in the full installation and gone in the runtime one. This keeps
        // the loop above from passing just because the key was left out of both.
        EXPECT_EQ(shortcuts->Installed().contains(CCommandTexts::Accelerator { Qt::Key_F9, 32876 }), !runtime);
    }
}

TEST_F(CMainFrameTest, TheDefaultLayoutIsWrittenAtCreationAndReadByTheDefaultCommand)
{
    // The two privileges keep the panes allowed. With an empty list the same load leaves the
    // favourites pane closed, as the next test shows.
    LogOnAs(QStringLiteral("Ann"), QStringLiteral("secret"), { 87, 89 });
    const auto frame = MakeFrame();
    frame->show();
    frame->SaveDefaultLayout();
    ASSERT_TRUE(QFile::exists(frame->LayoutFiles().defaultFile));
    // The file name carries the user in upper case as hexadecimal character codes: "Ann" gives
    // 41-4E-4E.
    EXPECT_TRUE(frame->LayoutFiles().defaultFile.endsWith(QStringLiteral("MainFrameDefaultState_41-4E-4E_002.xml")));

    // Changes the frame after its layout was saved, so that the bar and the pane can only come
    // back by reading the file.
    frame->ToolBar(CMainFrame::kMainBar)->hide();
    frame->HidePane(CMainFrame::kFavouritesPane);
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_LAYOUT_DEFAULT), CommandRouter::Outcome::Ran);
    EXPECT_TRUE(frame->ToolBar(CMainFrame::kMainBar)->isVisible());
    EXPECT_TRUE(frame->IsPaneOpen(CMainFrame::kFavouritesPane));
}

TEST_F(CMainFrameTest, ALayoutHidesThePanesTheProfileDenies)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    frame->show();
    // Saved while the selection pane is open, so the file itself asks for it. Closing it at the
    // load below is the profile's doing.
    frame->SaveDefaultLayout();
    frame->LoadLayout(frame->LayoutFiles().defaultFile);
    EXPECT_FALSE(frame->IsPaneOpen(CMainFrame::kFavouritesPane));
    EXPECT_FALSE(frame->IsPaneOpen(CMainFrame::kSelectionPane));
}

TEST_F(CMainFrameTest, ThePlacementStartsMaximisedAndComesBackAsStored)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    {
        const auto frame = MakeFrame();
        // Starts with the opposite of the expected value, here and for the second frame, so the
        // result must come from RestorePlacement.
        bool zoomed = false;
        frame->RestorePlacement(zoomed);
        EXPECT_TRUE(zoomed) << "no stored placement: maximised";
        // The frame leaves the maximised state first, so that the rectangle set next is the normal
        // one and is stored as not zoomed.
        frame->setWindowState(Qt::WindowNoState);
        frame->setGeometry(100, 80, 640, 480);
        frame->SavePlacement();
    }
    // The first frame is gone by now, so the rectangle can only come from the stored settings.
    const auto frame = MakeFrame();
    bool zoomed = true;
    frame->RestorePlacement(zoomed);
    EXPECT_FALSE(zoomed);
    EXPECT_EQ(frame->geometry(), QRect(100, 80, 640, 480));
}

TEST_F(CMainFrameTest, AStoredPlacementOffEveryScreenComesBackOnTheScreen)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Places left on a monitor that is gone, and a size larger than the screen.
    const QRect stored[] = { QRect(work.right() + 2000, work.top() + 40, 640, 480), QRect(-3000, -2500, 640, 480),
        QRect(work.left() + 10, work.top() + 10, work.width() * 3, work.height() * 2) };
    for (const QRect& place : stored) {
        // QRect::right() is the last column inside, while the stored right edge lies one past it.
        // For x = -3000 and a width of 640, right() is -2361 and -2360 is stored; the bottom works
        // the same way.
        m_services.settingsStore().SetRect(QStringLiteral("Main Frame"),
            settings::SettingsRect { place.left(), place.top(), place.right() + 1, place.bottom() + 1 });
        m_services.settingsStore().SetBool(QStringLiteral("Main Frame Zoomed"), false);
        const auto frame = MakeFrame();
        bool zoomed = true;
        frame->RestorePlacement(zoomed);
        EXPECT_FALSE(zoomed);
        EXPECT_TRUE(work.contains(frame->geometry())) << "stored at " << place.x() << "," << place.y();
        // A window that fits keeps its size and is only moved; one that is too large is cut to the
        // work area, so the third comes back with exactly that size.
        EXPECT_EQ(frame->geometry().size(), place.size().boundedTo(work.size()));
    }
}

// The chunks of the display cells' 12-byte pool (texts of five characters).
unsigned SmallTextChunkBlocks()
{
    QStringList lines;
    display::ReportCellPools(lines);
    // The pattern must fit the whole line, so a pool of another size cannot match. The first
    // group, the allocated count, is the one that is returned.
    const QRegularExpression pattern(QStringLiteral("^Cell Data size = 12, Allocated = (\\d+), Free = (\\d+)$"));
    for (const QString& line : lines)
        if (const auto match = pattern.match(line); match.hasMatch())
            return match.captured(1).toUInt();
    // Zero is also the answer for a pool that was given back, so a missing report line must fail
    // the test instead of passing for that.
    ADD_FAILURE() << "no 12-byte pool in the report";
    return 0;
}

TEST_F(CMainFrameTest, HousekeepingGivesTheCellsOfClosedDisplaysBackOnlyInUnattendedOperation)
{
    struct Case {
        const char* commandLine;
        bool givenBack;
    } cases[] = { { "console -auto=options.txt", true }, { "console", false } };
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    for (const Case& row : cases) {
        // The command line belongs to the fixture and is shared by the rows, so it is reset before
        // the next one is parsed.
        m_commandLine = CCommandLine();
        m_commandLine.Parse(QString::fromLatin1(row.commandLine));
        const auto frame = MakeFrame();
        // Gives back what earlier cells left behind, so the pool starts at zero and its later
        // growth comes from this row alone.
        display::CompactCellPools();
        ASSERT_EQ(SmallTextChunkBlocks(), 0u) << "no cell of another test is alive";
        {
            // What a display held until it closed.
            std::vector<display::CDspCell> cells(1000);
            for (display::CDspCell& cell : cells)
                cell.SetText(u"abcde");
        }
        ASSERT_GT(SmallTextChunkBlocks(), 0u);
        // Calls the timer's handler directly, so the test need not wait for the housekeeping
        // interval.
        frame->OnTimer(CMainFrame::kHousekeepingTimer);
        // Compares two truths: the chunks must be gone with -auto on the command line and must
        // still be there without it.
        EXPECT_EQ(SmallTextChunkBlocks() == 0u, row.givenBack) << row.commandLine;
    }
}

TEST_F(CMainFrameTest, EachKeepAliveTickWritesItsSettingWithTheInjectedTime)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    // The setting is kept per user and computer, so the test has to build the key from the same
    // two names as the frame.
    const QString key = KeepAlive::Key(QStringLiteral("ann"), connections::CAuthSvrClient::LocalComputerName());
    frame->OnTimer(CMainFrame::kKeepAliveTimer);
    // The time comes from the fixture's clock and not from the system, so the expected text is
    // fixed.
    EXPECT_EQ(m_services.authSvrClient().RegGetString(key, QString()), QStringLiteral("New = 05-Mar-2024 14:03:09"));
    m_clock.Set(QDateTime(QDate(2024, 10, 1), QTime(0, 0, 1)));
    // A second tick writes to the same key and replaces the earlier time.
    frame->OnTimer(CMainFrame::kKeepAliveTimer);
    EXPECT_EQ(m_services.authSvrClient().RegGetString(key, QString()), QStringLiteral("New = 01-Oct-2024 00:00:01"));
}

TEST_F(CMainFrameTest, AKeepAliveWaitsWhileAnotherOwnerIsRegistered)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    connections::CAuthSvrClient& client = m_services.authSvrClient();
    KeepAlive keepAlive(client, m_clock, [] { return QStringLiteral("ann"); });
    const QString key = KeepAlive::Key(QStringLiteral("ann"), connections::CAuthSvrClient::LocalComputerName());

    // Another user is now registered on the connection, and settings would go to that user's area.
    // The tick must therefore hold back and write nothing.
    client.RegisterUser(QStringLiteral("{Library} Tools"), connections::testing::kComputer);
    EXPECT_EQ(keepAlive.Tick(), KeepAlive::Outcome::Deferred);
    EXPECT_TRUE(client.RegGetString(key, QString()).isEmpty()) << "nothing landed in the library's area";

    client.RegisterUser(QStringLiteral("ann"), connections::testing::kComputer);
    // With ann registered again her own area is still empty: the deferred tick was not written
    // there later either. Only the next tick sends.
    EXPECT_TRUE(client.RegGetString(key, QString()).isEmpty());
    EXPECT_EQ(keepAlive.Tick(), KeepAlive::Outcome::Sent);
    EXPECT_EQ(client.RegGetString(key, QString()), QStringLiteral("New = 05-Mar-2024 14:03:09"));
}

TEST_F(CMainFrameTest, ClosingDuringPrintPreviewIsRefused)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    frame->SetPrintPreview(true);
    // This close can run in the test's own process because it is refused: one error box appears
    // and the frame stays.
    frame->close();
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Exit|Please close Print Preview before exiting.") });
    // The refusal comes before any saving, so no layout file is written.
    EXPECT_FALSE(QFile::exists(frame->LayoutFiles().layoutFile));
}

TEST_F(CMainFrameTest, ClosingStopsTheThreadsInOrderSavesTheLayoutAndExitsWithZero)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    ReportingThreads threads;
    const auto frame = MakeFrame(false, &threads);
    frame->show();
    const QString layout = frame->LayoutFiles().layoutFile;
    // The close runs in a child process and the frame of this process stays as it is. The expected
    // text has the three lines directly after one another, so it checks the order of the exits as
    // well as their presence.
    EXPECT_EXIT(frame->close(), ::testing::ExitedWithCode(0), "exit alarms\nexit perl\nexit trending\n");
    EXPECT_TRUE(QFile::exists(layout)) << "written by the closing console";
}

// Threads that run a probe at the first exit item, after the close has
// done its work and before the process ends.
class ProbeThreads final : public BackgroundThreads {
public:
    explicit ProbeThreads(std::function<void()> probe)
        : m_probe(std::move(probe))
    {
    }
    void Start() override { }
    void QueueExit(Thread thread) override
    {
        // The alarm thread's exit is the first to be queued, so the probe runs once, and the items
        // after it are ignored.
        if (thread != Alarms)
            return;
        // Whatever the probe prints to the error stream is all the parent sees of the closing
        // console's state.
        m_probe();
        std::fflush(stderr);
    }
    bool WaitForStop(Thread, std::uint32_t) override { return true; }
    void EndRunningItem(Thread) override { }
    int GetQueueCount(Thread) const override { return 0; }

private:
    std::function<void()> m_probe;
};

TEST_F(CMainFrameTest, ClosingDropsTheLogViewsLinesAndStoresTheTraceFlags)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    // The probe is built before the frame and its log view exist, so it captures this variable by
    // reference and the pointer is filled in before the close.
    ui::CLogfileView* view = nullptr;
    ProbeThreads threads([&] {
        // The -1 would show that the flag was never stored, as distinct from a stored value.
        std::fprintf(stderr, "stored %d\n",
            m_services.settingsStore().GetInt(settings::PrefsStorage::StoreName(settings::kLogfileShow), -1));
        // An entry first opened now has no lines to show any more.
        view->Tree(ui::CLogfileView::GeneralTab)->topLevelItem(0)->setExpanded(true);
        std::fprintf(stderr, "tree %s\n", qPrintable(view->TreeText().join(QLatin1Char('|'))));
    });
    const auto frame = MakeFrame(false, &threads);
    frame->show();
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    view = &log->View();
    view->OnLogEntry(std::make_unique<CLogEntry>(kLogGeneral, kStatusInformation, QStringLiteral("entry"),
        QStringList { QStringLiteral("line") }, QList<std::uint32_t>()));
    // New entries wait until they are shown, so this call is needed before the tree has an item to
    // expand.
    view->ShowPendingEntries();
    // Sets the preference only; the probe then looks in the settings store, where the close has to
    // have written it.
    m_services.prefs().SetValue(settings::kLogfileShow, 3);
    // The entry's title is still there, but under it stands the placeholder "Dummy" instead of
    // "line", because the lines are gone. [^\n]* lets other text precede the title, and the
    // escaped bar is the separator put in by join.
    EXPECT_EXIT(frame->close(), ::testing::ExitedWithCode(0), "stored 3\ntree [^\n]*entry\\|   Dummy\n");
}

TEST_F(CMainFrameTest, AConsoleClosedDuringAPerlRunEndsTheRunAndLeavesNothing)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    alarms::test::PerlBed perl;
    const auto frame = MakeFrame();
    frame->show();
    // The script first starts a sleeping child process and then blocks for good, so the close has
    // both an interpreter and that interpreter's child to end.
    QStringList script = perl.SleepingChildScript(QStringLiteral("child"));
    script += perl.BlockingScript(QStringLiteral("started"), QStringLiteral("never"));
    // Everything from starting the threads on happens inside the death test, because the run has
    // to belong to the process that closes. The loop waits up to 20 seconds, in steps of 10 ms,
    // for the mark that the script is running. The second script is queued only then, so it is the
    // one item counted as waiting.
    EXPECT_EXIT(
        {
            m_threads.Start();
            m_services.perlThread().QueuePerl(
                0, RegisteredMessage::DisplayData, 0, { QStringLiteral("Endless"), QString(), script, {}, 0, {} });
            for (int waited = 0; waited < 20000 && !perl.Exists(QStringLiteral("started")); waited += 10)
                QThread::msleep(10);
            m_services.perlThread().QueuePerl(0, RegisteredMessage::DisplayData, 0,
                { QStringLiteral("Waiting"), QString(), { QStringLiteral("1;") }, {}, 0, {} });
            std::fprintf(stderr, "waiting %d\n", m_services.perlThread().GetQueueCount());
            frame->close();
        },
        ::testing::ExitedWithCode(0), "waiting 1\n");
    // The process numbers come from files the scripts wrote, since nothing else of the ended
    // console can be reached from here.
    const qint64 interpreter = scripts::test::PidInFile(perl.Mark(QStringLiteral("started")));
    const qint64 child = scripts::test::PidInFile(perl.Mark(QStringLiteral("child")));
    ASSERT_NE(interpreter, 0) << "the run had started";
    EXPECT_FALSE(scripts::test::ProcessAlive(interpreter));
    // The interpreter must be gone as soon as the console has ended, while its child is given up
    // to 20 seconds to disappear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scripts::test::ProcessAlive(child); }, 20000));
    // Scripts of both the running and the waiting item must have left no KOR- file in the
    // temporary folder.
    const QDir temp(m_services.programFolders().GetProgramTempFolder());
    EXPECT_TRUE(temp.entryList({ QStringLiteral("KOR-*") }, QDir::Files).isEmpty())
        << temp.entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

TEST_F(CMainFrameTest, AFrameClosedInFullScreenStoresItsRectangleFromBefore)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    // MakeFrame needs the threads before there is a frame, so the probe reaches the frame through
    // this pointer, which is set afterwards.
    CMainFrame* closing = nullptr;
    ProbeThreads threads([&] {
        const settings::SettingsRect stored
            = m_services.settingsStore().GetRect(QStringLiteral("Main Frame"), settings::SettingsRect {});
        const QRect frame = closing->geometry();
        std::fprintf(stderr, "frame %d,%d %dx%d stored %d,%d,%d,%d\n", frame.x(), frame.y(), frame.width(),
            frame.height(), stored.left, stored.top, stored.right, stored.bottom);
    });
    const auto frame = MakeFrame(false, &threads);
    closing = frame.get();
    frame->showNormal();
    frame->setGeometry(60, 40, 640, 480);
    frame->OnFullScreen();
    ASSERT_TRUE(frame->IsFullScreen());
    // If full screen did not change the rectangle, the stored one would prove nothing.
    ASSERT_NE(frame->geometry(), QRect(60, 40, 640, 480));
    // The frame is back at its old place when the probe runs. The stored edges are exclusive: 60 +
    // 640 = 700 and 40 + 480 = 520.
    EXPECT_EXIT(frame->close(), ::testing::ExitedWithCode(0), "frame 60,40 640x480 stored 60,40,700,520\n");
}

// The close waits for the threads and the network in event loops of its own:
// no timer of the frame runs there, so no keep-alive goes out over the
// connection the close is ending (which would show the reconnect dialog) and
// no alarm expiry, housekeeping or display tick works on what is closing.
TEST_F(CMainFrameTest, AClosingFrameRunsNoTimer)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    CMainFrame* closing = nullptr;
    ProbeThreads threads([&] {
        for (int id : { CMainFrame::kKeepAliveTimer, CMainFrame::kExpireAlarmsTimer, CMainFrame::kHousekeepingTimer,
                 CMainFrame::kTrayIconTimer, CMainFrame::kOneSecondTimer })
            std::fprintf(stderr, "timer %d %s\n", id, closing->IsTimerActive(id) ? "running" : "stopped");
    });
    const auto frame = MakeFrame(false, &threads);
    closing = frame.get();
    frame->show();
    // The tray icon timer is not started here, though the probe reports on it as well; it must be
    // stopped in any case.
    for (int id : { CMainFrame::kKeepAliveTimer, CMainFrame::kExpireAlarmsTimer, CMainFrame::kHousekeepingTimer,
             CMainFrame::kOneSecondTimer })
        frame->StartTimer(id);
    // Shows that a timer really was running, so that "stopped" below is an effect of the close.
    ASSERT_TRUE(frame->IsTimerActive(CMainFrame::kKeepAliveTimer));
    EXPECT_EXIT(frame->close(), ::testing::ExitedWithCode(0),
        "timer 1000 stopped\ntimer 1018 stopped\ntimer 1019 stopped\ntimer 1025 stopped\ntimer 1027 stopped\n");
}

TEST_F(CMainFrameTest, RuntimeInstallationWritesNoLayoutAtClose)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    ReportingThreads threads;
    const auto frame = MakeFrame(true, &threads);
    const QString layout = frame->LayoutFiles().layoutFile;
    // An earlier test of this program may have closed a frame of this user.
    QFile::remove(layout);
    // The text may stand anywhere in the error output, so this checks only that the close got as
    // far as the trending thread's exit.
    EXPECT_EXIT(frame->close(), ::testing::ExitedWithCode(0), "exit trending");
    EXPECT_FALSE(QFile::exists(layout));
}

// The agent file in the user's area on the server; empty when there is none.
QStringList StoredAgentLines(ConsoleServices& services)
{
    // Reads the file back from the server instead of asking agentDefinitions(), so the tests see
    // what was saved and not what is merely in memory.
    QStringList lines;
    QString error;
    services.authSvrClient().ReadFileLines(
        false, services.definitionServices().Files().GetFileName(definitions::kServerDefinitions), lines, error);
    return lines;
}

TEST_F(CMainFrameTest, AFirstStartDefinesTheLocalAgentOnlyWhereItsServiceIsInstalled)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    service::FakeServiceControl services;
    const MainFrameNeighbours absent = Neighbours();
    // Builds a frame from the fixture's neighbours with only the service control replaced, so the
    // test decides which services are installed. The calls below use it as a temporary, so each
    // frame is gone at the end of its statement.
    const auto makeFrame = [&] {
        auto frame = std::make_unique<CMainFrame>(MainFrameContext { m_services,
            { absent.alarms, absent.threads, absent.webPublisher, absent.windows, services, absent.startup,
                absent.favourites, absent.sessions },
            m_commandLine, m_instance, m_tray, false });
        EXPECT_TRUE(frame->Create());
        return frame;
    };
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    service::ServiceUnit unit;
    unit.serviceName = "KOR Agent for Windows";
    unit.displayName = unit.serviceName;

    QString error;
    // The list must have been read before local agents may be defined; the next test leaves this
    // step out.
    ASSERT_TRUE(agents.Load(nullptr, error)) << error.toStdString();
    makeFrame()->CreateLocalAgentDefinitions();
    EXPECT_TRUE(StoredAgentLines(m_services).isEmpty()) << "no agent service here";

    ASSERT_TRUE(services.Create(unit));
    makeFrame()->CreateLocalAgentDefinitions();
    // The agent is titled with the computer's name in lower case with a capital first letter:
    // "DEVBOX" would become "Devbox". The check for an empty name guards the access to its first
    // character.
    QString computer = QString::fromStdString(hostinfo::CHostInfo().GetComputerName()).toLower();
    if (!computer.isEmpty())
        computer[0] = computer[0].toUpper();
    const QStringList stored = StoredAgentLines(m_services);
    const QStringList local = { QStringLiteral("101 : Local"), QStringLiteral("102 : 127.0.0.1"),
        QStringLiteral("103 : 7251"), QStringLiteral("104 : KOR agent on this computer"), QStringLiteral("105 : 1"),
        QStringLiteral("106 : 1"), QStringLiteral("107 : 8"), QStringLiteral("109 : "), QStringLiteral("@S") };
    const qsizetype at = stored.indexOf(local.first());
    ASSERT_GE(at, 0) << stored.join(u'\n').toStdString();
    EXPECT_EQ(stored.mid(at, local.size()), local);
    // The first agent takes nine lines. One more line is passed over unchecked, so the second
    // agent's title and address are expected ten and eleven lines after the start of the first.
    EXPECT_EQ(stored.mid(at + local.size() + 1, 2),
        (QStringList {
            QStringLiteral("101 : ") + computer, QStringLiteral("102 : ") + agents.GetAgentAt(1).GetAddress() }));
    for (const QString& group : { QStringLiteral("My Computers"), QStringLiteral("Windows Systems") }) {
        const qsizetype groupAt = stored.indexOf(QStringLiteral("201 : ") + group);
        ASSERT_GE(groupAt, 0) << group.toStdString();
        // Each group has one member, the agent named after the computer and not "Local", followed
        // by the line that closes the group.
        EXPECT_EQ(stored.mid(groupAt + 1, 3),
            (QStringList { QStringLiteral("203 : 1"), QStringLiteral("202 : ") + computer, QStringLiteral("@G") }));
    }

    // Changed in memory only. Were the definitions written again, the new title would turn up in
    // the stored lines compared below.
    agents.GetAgentAt(0).SetTitle(QStringLiteral("Changed"));
    makeFrame()->CreateLocalAgentDefinitions();
    EXPECT_EQ(agents.GetAgentCount(), 2) << "defined agents are left alone";
    EXPECT_EQ(StoredAgentLines(m_services), stored);
}

TEST_F(CMainFrameTest, AnAgentListThatWasNotReadIsNeverReplacedByTheLocalAgent)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    service::FakeServiceControl services;
    service::ServiceUnit unit;
    unit.serviceName = "KOR Agent for Windows";
    unit.displayName = unit.serviceName;
    // The service is installed, so nothing but the unread list can keep the frame from defining
    // the agent: unlike the test before, this one never calls Load.
    ASSERT_TRUE(services.Create(unit));
    const MainFrameNeighbours absent = Neighbours();
    CMainFrame frame(MainFrameContext { m_services,
        { absent.alarms, absent.threads, absent.webPublisher, absent.windows, services, absent.startup,
            absent.favourites, absent.sessions },
        m_commandLine, m_instance, m_tray, false });
    ASSERT_TRUE(frame.Create());
    frame.CreateLocalAgentDefinitions();
    EXPECT_EQ(m_services.agentDefinitions().GetAgentCount(), 0);
    EXPECT_TRUE(StoredAgentLines(m_services).isEmpty());
}

// One logon and whether it must lead to the warning. The privileges are a view of a braced list
// that lives as long as the array of cases, so a row must not be kept beyond it.
struct AccountCase {
    const char* user;
    const char* password;
    bool unattended;
    std::initializer_list<int> privileges;
    bool asked;
};

TEST_F(CMainFrameTest, TheDefaultAccountWarningAsksOnlyForADefaultAccountAndPassword)
{
    // The first row meets all conditions and also shows that case does not matter in either name
    // or password. Each further row breaks one of them: the password, the account, the privilege
    // 26 and attended operation.
    const AccountCase cases[] = {
        { "Demo", "PLUMET", false, { 26 }, true },
        { "demo", "secret", false, { 26 }, false },
        { "ann", "plumet", false, { 26 }, false },
        { "demo", "plumet", false, {}, false },
        { "demo", "plumet", true, { 26 }, false },
    };
    for (const AccountCase& row : cases) {
        LogOnAs(QString::fromLatin1(row.user), QString::fromLatin1(row.password), row.privileges);
        // The command line is not reset between rows, so the unattended row has to stay last.
        if (row.unattended)
            m_commandLine.Parse(QStringLiteral("console -auto=options.txt"));
        const auto frame = MakeFrame();
        // Drops boxes recorded while logging on and creating the frame, so that only those of the
        // check are counted.
        m_boxes = {};
        // An answer is supplied only where a question is expected. No ends the check without going
        // on to change the password.
        if (row.asked)
            m_boxes.Answer({ BoxAnswer::No });
        frame->CheckDefaultAccount();
        EXPECT_EQ(m_boxes.boxes().size(), row.asked ? 1 : 0) << row.user << " " << row.password;
        if (row.asked) {
            EXPECT_EQ(m_boxes.boxes().value(0),
                QStringLiteral("question:Security Warning|You are using a default KOR account and password. It is\n"
                               "recommended that you now change your password.\n\nChange password ?"));
            EXPECT_EQ(m_boxes.asked().at(0).icon, BoxButtons::Icon::Warning);
        }
    }
}

TEST_F(CMainFrameTest, APaneCommandTogglesThePaneAndItsCheckFollows)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    frame->show();
    // A plain action that belongs to no menu. UpdatePaneCheck itself must make it checkable, not
    // only set its state.
    QAction command;
    frame->UpdatePaneCheck(CMainFrame::kDisplayCyclerPane, command);
    EXPECT_TRUE(command.isCheckable());
    EXPECT_FALSE(command.isChecked()) << "the cycler starts closed";

    frame->TogglePane(CMainFrame::kDisplayCyclerPane);
    EXPECT_TRUE(frame->PaneBar(CMainFrame::kDisplayCyclerPane)->isVisible());
    // The check does not follow the pane by itself; it is brought up to date by this call after
    // each toggle.
    frame->UpdatePaneCheck(CMainFrame::kDisplayCyclerPane, command);
    EXPECT_TRUE(command.isChecked());

    frame->TogglePane(CMainFrame::kDisplayCyclerPane);
    EXPECT_FALSE(frame->IsPaneOpen(CMainFrame::kDisplayCyclerPane));
    frame->UpdatePaneCheck(CMainFrame::kDisplayCyclerPane, command);
    EXPECT_FALSE(command.isChecked());
}

TEST_F(CMainFrameTest, TheClockControlIsLargerWithLargeIcons)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    EXPECT_EQ(frame->ClockControl()->size(), QSize(110, 22));
    // The control takes its size from the bar's icon size: 160 by 32 with 32-pixel icons and 110
    // by 22 with 16-pixel ones. Going back at the end shows that it shrinks again as well.
    frame->ToolBar(CMainFrame::kClockBar)->setIconSize(QSize(32, 32));
    EXPECT_EQ(frame->ClockControl()->size(), QSize(160, 32));
    frame->ToolBar(CMainFrame::kClockBar)->setIconSize(QSize(16, 16));
    EXPECT_EQ(frame->ClockControl()->size(), QSize(110, 22));
}

TEST_F(CMainFrameTest, FourCommandsHaveTheirPicturesFromOneBitmap)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    // The four commands have consecutive numbers, and each must have an icon of its own in the
    // single size of 20 by 20, not the whole strip of pictures.
    for (int command = 32960; command <= 32963; ++command) {
        const QIcon icon = frame->Router().Bars().Action(command)->icon();
        ASSERT_FALSE(icon.isNull()) << command;
        EXPECT_EQ(icon.availableSizes(), QList<QSize> { QSize(20, 20) }) << command;
    }
}

} // namespace cmain_frame_test
} // namespace tw::shell
