/*
 * Puts the console's main window together and keeps its layout. The constructor connects the
 * services, messages, timers and command router; Create then builds the menu, toolbars, status
 * bar, document area, alarm bar and docking panes, and strips them down for a runtime
 * installation. Shortcuts run through the router, which can ask for the command map of the active
 * document window. A layout file carries the bar state, the panes shown and the keys. Services
 * hold pointers to the frame, which the destructor withdraws.
 */
#include "console/shell/ui/CMainFrame.h"

#include "console/access/DefinitionAccess.h"
#include "console/access/SessionAccount.h"
#include "console/access/ui/MasterProfileCommand.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/core/VersionInfo.h"
#include "console/frame/CAppearance.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/frame/CommandShortcuts.h"
#include "console/mappings/ui/LoadWindowMappingsHost.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CResellerConfig.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SessionStatusReport.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/shell/ui/MainMenu.h"
#include "console/shell/ui/StartupSplashWindow.h"
#include "console/tools/ui/ClockWnd.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::shell {

namespace {

// saveState writes this number and restoreState refuses a state with a different one. Raising it
// makes the bar positions in existing layout files be ignored.
constexpr int kStateVersion = 2;
constexpr int kLargeIconSize = 32;

// The title is also the toolbar's object name, by which Qt finds the bar in a saved state. A
// changed title therefore loses the bar's stored place.
struct BarRow {
    const char* title;
    int resource;
    Qt::ToolBarArea area;
};

// In the order of CMainFrame::Bar.
constexpr std::array<BarRow, CMainFrame::kBarCount> kBars = { {
    { "Display", 184, Qt::TopToolBarArea },
    { "Chart", 642, Qt::RightToolBarArea },
    { "Main", 128, Qt::TopToolBarArea },
    { "Clock", 1022, Qt::TopToolBarArea },
} };

// The order in which the bars are added.
constexpr std::array<CMainFrame::Bar, CMainFrame::kBarCount> kBarOrder
    = { CMainFrame::kMainBar, CMainFrame::kDisplayBar, CMainFrame::kChartBar, CMainFrame::kClockBar };

// The position in this list is the index into m_panes and into the titles in createPanes, so the
// three must keep the same order. The ids are also written to the layout file.
constexpr std::array<int, 3> kPaneIds
    = { CMainFrame::kSelectionPane, CMainFrame::kFavouritesPane, CMainFrame::kDisplayCyclerPane };

// The commands and menus that runtime installation drops.
constexpr std::array<int, 38> kRuntimeCommands = { 32824, 32826, 32827, 32831, 32876, 33501, 33657, 33662, 33828, 33844,
    33971, 33990, 34039, 34040, 34041, 34042, 34043, 34045, 34047, 34049, 34051, 34057, 34058, 34060, 34062, 34071,
    34263, 34264, 34265, 34266, 34267, 34281, 34293, 34295, 34300, 34308, 34309, 34315 };
// Compared with the whole text of an action, so each must be spelled exactly as in the menu, with
// "&" before the mnemonic and "&&" for a shown ampersand.
constexpr std::array<const char*, 9> kRuntimeMenus = { "Restart", "&Managers", "&Chart", "&Tools", "Alarms && Filters",
    "Record && Playback", "T&rending", "Favorites", "&Export Module" };

// An id that is not in the list gives 3, one past the last pane, so the result must be checked
// before it is used as an index.
std::size_t paneIndex(int paneId)
{
    return std::size_t(std::find(kPaneIds.begin(), kPaneIds.end(), paneId) - kPaneIds.begin());
}

// Removes the actions of a menu, depth first, from the last to the first;
// a removed separator-led group keeps its separator before the next item.
void removeFromMenu(QMenu* menu, const std::function<bool(QAction*)>& matches)
{
    // The list is a copy, so actions can be removed from the menu during the walk. Submenus are
    // searched before their own entry is tested. removeAction only takes the action off this menu
    // and does not delete it.
    const QList<QAction*> actions = menu->actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        QAction* action = *it;
        if (action->menu() != nullptr)
            removeFromMenu(action->menu(), matches);
        if (matches(action))
            menu->removeAction(action);
    }
}

} // namespace

CMainFrame::CMainFrame(const MainFrameContext& context)
    : m_services(context.services)
    , m_neighbours(context.neighbours)
    , m_commandLine(context.commandLine)
    , m_instance(context.instance)
    , m_runtimeInstallation(context.runtimeInstallation)
    , m_commands(this)
    , m_router(
          this, m_commands, [this] { return activeChildCommands(); }, m_privileges, m_services.sessionAccount())
    , m_windows(m_services.receivers())
    , m_messages(this)
    , m_paneManager(*this)
    , m_background(m_services.resellerConfig())
    , m_trayIcon(context.trayShell, m_router.Bars(), this)
    , m_keepAlive(
          m_services.authSvrClient(), m_services.clock(), [this] { return m_services.sessionAccount().GetUserName(); })
    , m_eventLog(context.eventLog != nullptr ? *context.eventLog : context.services.eventLog())
    , m_favouritesMenu(
          m_neighbours.favourites, m_router.Bars(),
          [this](const QStringList& lines) {
              // Either right, to edit or to execute, is enough.
              const access::CDefinitionAccess access(lines, m_services.sessionAccount());
              return access.CanEdit() || access.CanExecute();
          },
          [this] { return isDisplayActive(); })
    , m_optionsMenus(
          this, [this](int command) { m_router.Execute(command); },
          [this](const QList<QAction*>& items) { m_router.UpdateCommands(items); })
    , m_linkDialogs(*this, context.services.linkDialogs())
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The timers are only created here, not started. They share one handler, which tells them
    // apart by the id each connection has captured.
    for (int id : { kKeepAliveTimer, kExpireAlarmsTimer, kHousekeepingTimer, kTrayIconTimer, kOneSecondTimer }) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers.insert(id, timer);
    }
    connectStatusBarMessages();
    m_messages.On(RegisteredMessage::NewTheme, &CMainFrame::OnNewTheme);
    m_messages.On(RegisteredMessage::Start, &CMainFrame::OnRegStart);
    m_splashFactory = [this](QWidget* owner, int steps) -> std::unique_ptr<StartupSplash> {
        return std::make_unique<StartupSplashWindow>(owner, steps, m_services.programFolders().GetProgramFolder());
    };
    m_keepAlive.SetStatusReport([this] {
        QString error;
        SendSessionStatus(m_commandLine, m_services.sessionStatus(), m_services.authSvrClient(), error);
    });
    // Skins are style files of a Windows toolkit; none can be read here, so
    // the console keeps its own appearance and says why.
    if (m_services.prefs().GetSkinsEnable())
        LogLines(QStringLiteral("Not available"), { QStringLiteral("Skins are not part of this build.") }, 0, 1);
    // The id is kept because the destructor needs it to take the frame off the list again.
    m_receiverId = m_services.receivers().add(this);
    m_selectionHost = std::make_unique<MainFrameSelectionHost>(*this);
    createSelectionPanes();
    // The services get bare pointers to this host and to the mappings host below, while the frame
    // owns both. The destructor sets the services' pointers back to null before the hosts are
    // destroyed with the other members.
    m_services.SetSelectionTreeRefresh(m_selectionHost.get());
    m_mappingsHost = std::make_unique<definitions::LoadWindowMappingsHost>(this, [this] { RefreshSelectionTree(); });
    m_services.mappings().SetHost(m_mappingsHost.get());
    connectCommands();
    connectAlarms();
    m_router.SetInterceptor(&m_favouritesMenu);
}

// Takes the frame down from the outside in: first the document windows, then the display template,
// then the registrations through which services and neighbours could still reach the frame. The
// members are destroyed only after this body, so withdrawing the pointers here means that none of
// them is left pointing at a destroyed part.
CMainFrame::~CMainFrame()
{
    // The document windows go while the frame is whole: a display hands its
    // agent connections to the frame as it goes. Closed ones that wait for
    // their deferred deletion are no longer listed by the area.
    QList<QPointer<QMdiSubWindow>> documents;
    for (QMdiSubWindow* sub : MdiClient()->findChildren<QMdiSubWindow*>())
        documents.append(sub);
    // Deleting one window may take another one with it. Its QPointer is then null, and deleting
    // null does nothing.
    for (const QPointer<QMdiSubWindow>& sub : documents)
        delete sub.data();
    // The display template's windows have gone; it goes before the frame's
    // parts it uses.
    m_displayTemplate.reset();
    m_router.SetInterceptor(nullptr);
    m_services.receivers().remove(m_receiverId);
    m_services.SetSelectionTreeRefresh(nullptr);
    m_services.mappings().SetHost(nullptr);
    m_neighbours.alarms.RemoveListener(this);
    m_services.alarmProcessor().SetWindows(nullptr);
    m_services.alarmProcessor().SetEventLog(nullptr);
}

// Builds the window in the order in which the parts need one another: the keys are read from the
// finished menu, and the runtime removal needs the menus, toolbars and panes in place. A false
// result comes before the document area, alarm bar and panes exist, so the frame is then only
// partly built.
bool CMainFrame::Create()
{
    m_layoutFiles
        = LayoutFileNames(m_services.programFolders().GetWorkFolder(), m_services.sessionAccount().GetUserName());
    setWindowTitle(QStringLiteral("Initializing..."));
    // Full-screen mode may enlarge the frame beyond the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        setMaximumSize(screen->size() + QSize(kBeyondScreen, kBeyondScreen));

    setMenuBar(BuildMainMenuBar(m_router.Bars(), this));
    // No member keeps this object: layoutSections and installShortcuts find it again as a direct
    // child of the frame, so it must stay one, and the only one of its type.
    auto* shortcuts = new CommandShortcuts(*this, [this](int command) { m_router.Execute(command); });
    shortcuts->Install(m_services.commandTexts().BuildFromMenu(*menuBar()));
    connectMenus();
    if (!createBars())
        return false;
    SetCommandIcons();

    auto* statusBar = new CMainStatusBar(*this);
    if (!statusBar->Create(this)) {
        LogMessage(QStringLiteral("Failed to create status bar"), 0, 1);
        return false;
    }
    m_wndStatusBar = statusBar;
    setStatusBar(statusBar);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);

    // The alarm bar sits along the bottom, above the status bar, under the
    // window tabs.
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_wndMDIClient = new ui::CMyXTPTabClientWnd(&m_background, centre);
    m_wndMDIClient->setObjectName(QStringLiteral("MDIClient"));
    connectContextMenu();
    m_wndAlarmBar = new CMarqueeStatusBar(m_services.prefs(), m_services.clock(), centre);
    // The stretch of 1 gives the document area all spare height; the alarm bar keeps to its own.
    column->addWidget(m_wndMDIClient, 1);
    column->addWidget(m_wndAlarmBar);
    setCentralWidget(centre);
    m_wndAlarmBar->CreateMarquee();
    // This registration and the two that follow hand out the frame or one of its members; each has
    // its counterpart in the destructor.
    m_neighbours.alarms.AddListener(this);
    m_services.alarmProcessor().SetWindows(this);
    m_services.alarmProcessor().SetEventLog(&m_eventLog);
    CMarqueeBar& marquee = m_wndAlarmBar->Marquee();
    marquee.SetSpeedDivisor(2.0);
    marquee.SetLogoBitmaps({ ui::IDB_STATUS_LOGO_SMALL, ui::IDB_STATUS_LOGO_MEDIUM, ui::IDB_STATUS_LOGO_LARGE });
    marquee.SetNotify(this, RegisteredMessage::ShowAlarmList);
    m_wndStatusBar->show();
    m_wndAlarmBar->hide();
    m_wndAlarmBar->UpdateMarqueeTimer();

    createPanes();
    ApplyAppearance();
    if (m_runtimeInstallation)
        removeRuntimeCommands();
    update();

    const settings::CPrefs& prefs = m_services.prefs();
    // Posted, so that the two communication settings are handled from the event loop after Create
    // has returned. Each travels as 0 or 1 in the last argument; the encryption setting is a
    // number, and a value other than 0 is sent as 1.
    QCoreApplication::postEvent(this,
        new RegisteredMessageEvent(
            MessageRegistry::type(RegisteredMessage::Compress), 0, prefs.GetCommsCompression() ? 1 : 0));
    QCoreApplication::postEvent(this,
        new RegisteredMessageEvent(
            MessageRegistry::type(RegisteredMessage::Secure), 0, prefs.GetCommsEncryption() != 0 ? 1 : 0));
    return true;
}

bool CMainFrame::createBars()
{
    // The bars are added in the order of kBarOrder, but each is stored under its own Bar value, so
    // m_toolbars can be indexed by name whatever the order of adding.
    for (Bar bar : kBarOrder) {
        const BarRow& row = kBars[std::size_t(bar)];
        auto* toolbar = new QToolBar(QString::fromLatin1(row.title), this);
        toolbar->setObjectName(QString::fromLatin1(row.title));
        toolbar->setAllowedAreas(Qt::AllToolBarAreas);
        toolbar->setFloatable(true);
        toolbar->setIconSize(QSize(24, 24));
        // Without its resource a bar is still added, only without buttons.
        if (const std::optional<ui::ToolbarResource> buttons = ui::LoadToolbarResource(row.resource)) {
            // The resource has pictures for buttons only. A separator, command 0, must not advance
            // the picture index: button, separator, button take pictures 0 and 1, not 0 and 2.
            for (int i = 0, image = 0; i < buttons->items.size(); ++i) {
                const int command = buttons->items.at(i).command;
                if (command == 0) {
                    toolbar->addSeparator();
                    continue;
                }
                QAction* action = m_router.Bars().Action(command);
                action->setIcon(QIcon(QPixmap::fromImage(buttons->image(image++))));
                toolbar->addAction(action);
            }
        }
        addToolBar(row.area, toolbar);
        m_toolbars[std::size_t(bar)] = toolbar;
    }
    // The clock control is the "Clock" bar's one button.
    m_clockControl = new tools::CClockWnd(m_toolbars[kClockBar], m_services.clock(), m_clockTheme);
    m_clockControl->setObjectName(QString::number(tools::CClockWnd::kControlId));
    // Larger with the bars' large icons.
    const auto sizeClock = [this](const QSize& icons) {
        m_clockControl->setFixedSize(icons.width() >= kLargeIconSize ? QSize(160, 32) : QSize(110, 22));
    };
    // The signal comes only with a later change, so the first size is set by hand: the bars start
    // with icons of 24 pixels, below the limit of 32, which gives 110 by 22.
    sizeClock(m_toolbars[kClockBar]->iconSize());
    connect(m_toolbars[kClockBar], &QToolBar::iconSizeChanged, m_clockControl, sizeClock);
    m_toolbars[kClockBar]->addWidget(m_clockControl);
    m_toolbars[kClockBar]->hide();
    return true;
}

void CMainFrame::createPanes()
{
    const registry::Registry& registry = m_services.applicationState().UserRegistry();
    const QString favouritesTitle = m_runtimeInstallation ? QStringLiteral("Bookmarks") : QStringLiteral("Favorites");
    const std::array<QString, 3> titles
        = { QStringLiteral("Selection"), favouritesTitle, QStringLiteral("Display Cycler") };
    for (std::size_t i = 0; i < kPaneIds.size(); ++i) {
        auto* pane = new ui::CCaptionControlBar(
            m_privileges, m_services.sessionAccount(), m_neighbours.windows, m_commands, registry, this);
        pane->Create(this, titles[i], kPaneIds[i], QSize(200, 120), Qt::LeftDockWidgetArea);
        m_panes[i] = pane;
    }
    ui::CCaptionControlBar* selection = PaneBar(kSelectionPane);
    ui::CCaptionControlBar* favourites = PaneBar(kFavouritesPane);
    ui::CCaptionControlBar* cycler = PaneBar(kDisplayCyclerPane);
    // Selection and favourites cannot be closed; the cycler can.
    selection->setFeatures(selection->features() & ~QDockWidget::DockWidgetClosable);
    favourites->setFeatures(favourites->features() & ~QDockWidget::DockWidgetClosable);
    // In a runtime installation the panes stand one below the other: favourites, selection,
    // cycler. Otherwise favourites and selection share one place as tabs.
    if (m_runtimeInstallation) {
        splitDockWidget(favourites, selection, Qt::Vertical);
        splitDockWidget(selection, cycler, Qt::Vertical);
    } else {
        tabifyDockWidget(favourites, selection);
    }
    ui::RedrawDockingPanes(*this);
    // Starts hidden; a layout loaded later can show it.
    cycler->hide();
    attachSelectionPanes();
}

// Works on the finished bars and menus: commands go by number from the toolbars and menus, then
// submenus by caption, and last the top-level menus by caption. The top level needs its own loop
// because removeFromMenu looks only at what is inside a menu.
void CMainFrame::removeRuntimeCommands()
{
    const auto byCommand = [](QAction* action) {
        const int command = ui::CommandMap::CommandOf(action);
        return std::find(kRuntimeCommands.begin(), kRuntimeCommands.end(), command) != kRuntimeCommands.end();
    };
    const auto byCaption = [](QAction* action) {
        return std::any_of(kRuntimeMenus.begin(), kRuntimeMenus.end(),
            [&](const char* caption) { return action->text() == QLatin1StringView(caption); });
    };
    for (QToolBar* toolbar : m_toolbars) {
        for (QAction* action : toolbar->actions()) {
            if (byCommand(action))
                toolbar->removeAction(action);
        }
    }
    QMenuBar* bar = menuBar();
    for (QAction* top : bar->actions()) {
        if (top->menu() != nullptr) {
            removeFromMenu(top->menu(), byCommand);
            removeFromMenu(top->menu(), byCaption);
        }
    }
    for (QAction* top : bar->actions()) {
        if (byCaption(top))
            bar->removeAction(top);
    }
    // Leaves a null entry in m_toolbars, so in a runtime installation code that walks the bars
    // after this must allow for it.
    removeToolBar(m_toolbars[kChartBar]);
    m_toolbars[kChartBar]->deleteLater();
    m_toolbars[kChartBar] = nullptr;
    // The first argument is the bar to stand before: the display bar goes directly in front of the
    // clock.
    insertToolBar(m_toolbars[kClockBar], m_toolbars[kDisplayBar]);
    // The keys were bound to the whole menu: a dropped item takes its key
    // with it (F8 opened the settings, Alt+Z restarted the console).
    installShortcuts(m_services.commandTexts().BuildFromMenu(*menuBar()));
}

// Gives null for an id that no pane has. applyLayoutSections relies on this, as its ids come from
// a file.
ui::CCaptionControlBar* CMainFrame::PaneBar(int paneId) const
{
    const std::size_t index = paneIndex(paneId);
    return index < m_panes.size() ? m_panes[index] : nullptr;
}

ui::CommandMap* CMainFrame::activeChildCommands() const
{
    // The router gets this callback in the constructor, before Create has made the document area,
    // so a null pointer is a normal state here. An active window that is not in the frame's list
    // of open windows also gives null.
    if (m_wndMDIClient == nullptr)
        return nullptr;
    const QMdiSubWindow* child = m_wndMDIClient->activeSubWindow();
    if (child == nullptr)
        return nullptr;
    const OpenWindow* open = m_windows.Find(child->widget());
    return open != nullptr ? open->commands : nullptr;
}

void CMainFrame::SavePlacement()
{
    settings::CSettingsStore& store = m_services.settingsStore();
    // A minimized frame keeps the rectangle stored before, but the zoomed flag is written in
    // either case. QRect's right and bottom are the last pixels inside, while the stored edges are
    // exclusive: a frame at 100 with width 800 has right 899 and stores 900. RestorePlacement
    // takes the 1 off again.
    if (!isMinimized()) {
        const QRect frame = geometry();
        store.SetRect(QStringLiteral("Main Frame"),
            settings::SettingsRect { frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1 });
    }
    store.SetBool(QStringLiteral("Main Frame Zoomed"), isMaximized());
}

// Tells the caller through `zoomed` whether the frame is to be maximized, which is also the
// default when nothing is stored. If it is not zoomed and the stored rectangle is empty, the
// geometry stays as it is.
void CMainFrame::RestorePlacement(bool& zoomed)
{
    settings::CSettingsStore& store = m_services.settingsStore();
    const settings::SettingsRect stored = store.GetRect(QStringLiteral("Main Frame"), settings::SettingsRect {});
    zoomed = store.GetBool(QStringLiteral("Main Frame Zoomed"), true);
    const QSize screen = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->size() : QSize();
    if (zoomed) {
        // This is the size the window returns to when it leaves the maximized state: nine tenths
        // of the screen, centred. On 1920 x 1080 it runs from 96 to 1823 and from 54 to 1025, so
        // 1728 x 972. The stored rectangle is not used in this case.
        setGeometry(QRect(QPoint(screen.width() / 20, screen.height() / 20),
            QPoint(screen.width() * 19 / 20 - 1, screen.height() * 19 / 20 - 1)));
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (stored.right > stored.left && stored.bottom > stored.top) {
        // A place kept on a monitor that is gone, or larger than the screen
        // now is, comes back on a screen that is there.
        setGeometry(
            ui::FitOnScreen(QRect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1))));
    }
}

MainFrameLayoutSections CMainFrame::layoutSections() const
{
    MainFrameLayoutSections sections;
    sections.commandBars = saveState(kStateVersion);
    if (const auto* shortcuts = findChild<CommandShortcuts*>(QString(), Qt::FindDirectChildrenOnly))
        sections.shortcuts = ShortcutsSection(shortcuts->Installed());
    QStringList options;
    options << QStringLiteral("IconSize=%1").arg(iconSize().width());
    options << QStringLiteral("Customizable=%1").arg(m_runtimeInstallation ? 0 : 1);
    sections.options = options.join(QLatin1Char('\n')).toUtf8();
    QStringList panes;
    // isHidden asks whether the pane itself was hidden. isVisible would be false for all panes
    // while the frame is not on screen, and the file would then lose them.
    for (std::size_t i = 0; i < kPaneIds.size(); ++i)
        panes << QStringLiteral("%1=%2").arg(kPaneIds[i]).arg(m_panes[i]->isHidden() ? 0 : 1);
    sections.dockingPane = panes.join(QLatin1Char('\n')).toUtf8();
    return sections;
}

// The bar state also carries the visibility of the docked panes, so it is restored first and the
// pane lines have the last word. A line that is not of the form id=flag is skipped, an unknown id
// is ignored, and a flag other than "1" hides the pane.
void CMainFrame::applyLayoutSections(const MainFrameLayoutSections& sections)
{
    restoreState(sections.commandBars, kStateVersion);
    for (const QByteArray& line : sections.dockingPane.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        if (ui::CCaptionControlBar* pane = PaneBar(pair.at(0).toInt()))
            pane->setVisible(pair.at(1) == "1");
    }
}

// A failed write is only logged; the caller does not learn of it.
void CMainFrame::SaveLayout(const QString& path)
{
    const Status written = WriteLayoutFile(path, layoutSections());
    if (!written)
        LogLines(QStringLiteral("Layout"), { QStringLiteral("Not saved: ") + path }, 0, 1);
}

void CMainFrame::LoadLayout(const QString& path)
{
    CCommandTexts::AcceleratorTable stored;
    if (const Result<MainFrameLayoutSections> sections = ReadLayoutFile(path)) {
        applyLayoutSections(*sections);
        ApplyAppearance();
        QSet<int> commands;
        for (const QAction* action : shownCommands())
            commands.insert(ui::CommandMap::CommandOf(action));
        stored = ShortcutsOfSection(sections->shortcuts, commands);
    }
    // Runs after the layout because the layout may have shown a pane that this user has no right
    // to. The rights and the keys are applied even when the file could not be read.
    applyPaneRights();
    // A file without keys of its own (an older one, or one whose keys no
    // longer hold) leaves the built-in keys.
    installShortcuts(stored.isEmpty() ? m_services.commandTexts().BuildAcceleratorTable() : stored);
}

// Replaces the active keys and then brings the menu texts into line with them. Without a
// CommandShortcuts object, as before Create, it does nothing.
void CMainFrame::installShortcuts(const CCommandTexts::AcceleratorTable& table)
{
    auto* shortcuts = findChild<CommandShortcuts*>(QString(), Qt::FindDirectChildrenOnly);
    if (shortcuts == nullptr)
        return;
    shortcuts->Install(table);
    // A menu item shows its command's key after a tab.
    for (QAction* action : shownCommands()) {
        // The old key is cut off before the new one is added, or each call would append another.
        // "Open", a tab and "Ctrl+O" becomes plain "Open" when the table has no key for the
        // command.
        const QString label = CCommandTexts::LabelOf(action->text());
        const QString key = CCommandTexts::KeyText(table, ui::CommandMap::CommandOf(action));
        const QString text = key.isEmpty() ? label : label + u'\t' + key;
        if (text != action->text())
            action->setText(text);
    }
}

// Only ever hides: a missing privilege closes a visible pane, but holding the privilege does not
// open a hidden one.
void CMainFrame::applyPaneRights()
{
    const access::CSessionAccount& session = m_services.sessionAccount();
    ui::CCaptionControlBar* favourites = PaneBar(kFavouritesPane);
    ui::CCaptionControlBar* selection = PaneBar(kSelectionPane);
    if (!session.HasPrivilege(Privilege::UseFavorites) && favourites->isVisible())
        favourites->hide();
    if (!session.HasPrivilege(Privilege::UseClassicMode) && selection->isVisible())
        selection->hide();
}

void CMainFrame::SaveDefaultLayout()
{
    SaveLayout(m_layoutFiles.defaultFile);
    // Saving does not depend on this call; it follows whether or not the file could be written.
    ApplyAppearance();
}

// Takes the first caption that is not empty: the given text, then the branding's title in a
// runtime installation, then one built from the session. For user ops on server srv1 the built one
// starts "ops@srv1 using" when the server is to be shown, and "ops using" otherwise. The note on
// unattended operation is added to whichever was chosen, and the tray icon's tip gets the same
// text.
void CMainFrame::UpdateCaption(const QString& text)
{
    QString caption = text;
    const CVersionInfo version;
    const settings::CResellerConfig& branding = m_services.resellerConfig();
    if (caption.isEmpty() && m_runtimeInstallation && !branding.GetRuntimeTitle().isEmpty())
        caption = branding.GetRuntimeTitle();
    if (caption.isEmpty()) {
        const access::CSessionAccount& session = m_services.sessionAccount();
        QString name = session.GetUserName();
        if (m_services.prefs().GetValue(settings::kStartupShowAuthSvr) != 0)
            name = QStringLiteral("%1@%2").arg(name, session.GetServerAddress());
        const access::CUserAccount& account = session.GetAccount();
        // An account that is not normal also names the base account it is mirrored to.
        caption = account.IsNormal()
            ? QStringLiteral("%1 using %2 %3").arg(name, version.GetProductName(), version.GetSpecialBuild())
            : QStringLiteral("%1 (mirrored to %2) using %3 %4")
                  .arg(name, account.GetBaseAccount(), version.GetProductName(), version.GetSpecialBuild());
    }
    if (m_commandLine.IsUnattended())
        caption += QStringLiteral(" (Unattended Operation)");
    setWindowTitle(caption);
    m_trayIcon.ChangeTip(caption);
}

bool CMainFrame::event(QEvent* event)
{
    // Registered messages are tried first; an event that the dispatcher does not take goes on to
    // Qt's own handling. Without that second step the window would get no paint, resize or close
    // handling.
    return m_messages.Dispatch(event) || QMainWindow::event(event);
}

qint64 CMainFrame::OnNewTheme(qint64, qint64)
{
    // The message's two parameters carry nothing that is used here; the appearance is applied
    // afresh as a whole.
    ApplyAppearance();
    return 0;
}

bool CMainFrame::ManagesOwnSettings() const
{
    return m_services.sessionAccount().GetAccount().GetManageOwnSettings();
}

void CMainFrame::ShowSettings(int page)
{
    m_neighbours.windows.ShowSettings(this, page);
}

} // namespace tw::shell
