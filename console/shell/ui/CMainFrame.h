#pragma once
// CMainFrame: the console's one top-level window. A QMainWindow with the
// command bars "Menu Bar" (the main menu), "Main", "Display", "Chart" and
// "Clock" (the clock control), the status bar (59393), the alarm bar
// (59408), the window tabs of its MDI area, and three docking panes: 160
// "Selection", 161 "Favorites" ("Bookmarks" in runtime installation) and
// 164 "Display Cycler". Its menus and bars show the actions of its command
// router; the open document windows are in its window registry.
//
// The application object builds it after logon, then calls Create,
// RestorePlacement, shows it, calls SaveDefaultLayout and posts
// "RegisteredMessage::Start" (wParam 1) to it. The bar and pane layout is
// kept per user in the two layout files of MainFrameLayout.h, never in
// runtime installation.
//
// Timers (started by the start-up): 1000 keep-alive, 1018 alarm expiry,
// 1019 housekeeping, 1025 tray icon, 1027 the displays' one-second tick.
// Closing (closeEvent, OnClose) stops the timers, saves the layout and
// placement, closes the document windows, and ShutDown stops the alarms,
// Perl and trending threads in that order under the "Closing" window and
// ends the process with exit code 0; it never returns.
//
// Everything in the context must outlive the frame. UI thread only.

#include "console/alarms/AlarmProcessorWindows.h"
#include "console/alarms/ui/AlarmReportHost.h"
#include "console/definitions/DefinitionStores.h"
#include "console/frame/CCommandTexts.h"
#include "console/frame/CDocumentFrame.h"
#include "console/frame/CSystemTray.h"
#include "console/frame/CommandPrivileges.h"
#include "console/frame/CommandRouter.h"
#include "console/frame/KitColorManager.h"
#include "console/frame/KitDockingPaneManager.h"
#include "console/frame/KitPaintManager.h"
#include "console/frame/KitThemeManager.h"
#include "console/frame/LogoMdiBackground.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageMap.h"
#include "console/scripts/IncludeResolver.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/ui/DeferredConnections.h"
#include "console/shell/ui/DisplayTemplate.h"
#include "console/shell/ui/DocumentationFile.h"
#include "console/shell/ui/FavouritesMenu.h"
#include "console/shell/ui/FrameRecords.h"
#include "console/shell/ui/KeepAlive.h"
#include "console/shell/ui/MainFrameLayout.h"
#include "console/shell/ui/MainFrameLinkDialogs.h"
#include "console/shell/ui/MainFrameNeighbours.h"
#include "console/shell/ui/MainFrameSelectionHost.h"
#include "console/shell/ui/MainStatusBarHost.h"
#include "console/shell/ui/OptionsMenus.h"
#include "console/shell/ui/StartDisplayHost.h"
#include "console/tools/ui/ClockTheme.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "console/ui/CommandMap.h"
#include "console/ui/OutBarSharedState.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>

class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace tw {
class CCommandLine;
class CLogEntry;
class CMarqueeStatusBar;
class CSingleInstanceApp;
class ConsoleServices;
} // namespace tw
namespace tw::alarms {
class CAlarmFrame;
}
namespace tw::tools {
class CClockDlg;
class CClockWnd;
class EventLogSink;
} // namespace tw::tools
namespace tw::alarms {
class CRaisedAlarm;
} // namespace tw::alarms
namespace tw::selection {
class CSelectionDlg;
}
namespace tw::definitions {
class LoadWindowMappingsHost;
}
namespace tw::access {
class MasterProfileCommand;
}
namespace tw::html {
class CHtmlHelpDlg;
struct HtmlPageContext;
} // namespace tw::html
namespace tw::tools {
class CTelnetDef;
}
namespace tw::ui {
class CCaptionControlBar;
class CLogfileFrame;
class CLogfileView;
class TrayShell;
} // namespace tw::ui

namespace tw::shell {

class CFullScreenDlg;
class CMainStatusBar;
class CMarqueeDlg;
struct PaneWidths;
enum class TileDirection;

struct MainFrameContext {
    ConsoleServices& services;
    MainFrameNeighbours neighbours;
    const CCommandLine& commandLine;
    CSingleInstanceApp& instance;
    ui::TrayShell& trayShell;
    // "-sui", or "Runtime Installation.txt" in the system-wide area.
    bool runtimeInstallation = false;
    // Where the logon record goes; null: the services' event log.
    tools::EventLogSink* eventLog = nullptr;
};

class CMainFrame final : public QMainWindow,
                         public MainStatusBarHost,
                         public StartDisplayHost,
                         public alarms::AlarmReportHost,
                         public alarms::AlarmProcessorWindows {
    Q_OBJECT

public:
    enum Pane { kSelectionPane = 160, kFavouritesPane = 161, kDisplayCyclerPane = 164 };
    enum Bar { kDisplayBar = 0, kChartBar = 1, kMainBar = 2, kClockBar = 3, kBarCount = 4 };
    enum TimerId {
        kKeepAliveTimer = 1000,
        kExpireAlarmsTimer = 1018,
        kHousekeepingTimer = 1019,
        kTrayIconTimer = 1025,
        kOneSecondTimer = 1027,
    };
    enum Command {
        ID_OPEN_CONSOLE = 32916,
        ID_CLOSE_ALL_WINDOWS = 33541,
        ID_TOGGLE_TASKBAR_BUTTON = 33985,
        ID_LAYOUT_DEFAULT = 34327,
        ID_LOGFILE = 32787,
        ID_ALARMS = 33657,
        ID_EMAIL_SUPPORT = 32859,
        ID_APP_EXIT = 57665,
        ID_WINDOW_LIST_PLACE = 35000,
    };
    // The frame's own commands of the menus (MainFrameCommands.cpp and the
    // About, window list and documentation files beside it).
    enum FrameCommand {
        ID_APP_ABOUT = 57664,
        ID_RESTART_SAME_USER = 33961,
        ID_RESTART_NEW_USER = 32793,
        ID_VIEW_STATUS_BAR = 32830,
        ID_VIEW_DISPLAY_BAR = 32829,
        ID_DIGITAL_CLOCK = 32928,
        ID_LOCK_PROGRAM = 32940,
        ID_SECURITY_KEYS = 33556,
        ID_LOG_INCOMING_SCRIPTS = 33619,
        ID_LOG_OUTGOING_SCRIPTS = 33618,
        ID_PRODUCT_HOME_PAGE = 32857,
        ID_MENU_MAIN = 32809,
        ID_MENU_LOGFILE = 33515,
        ID_REPORTS_CENTRAL_1 = 32843,
        ID_REPORTS_CENTRAL_2 = 32844,
        ID_FULL_SIZE = 33720,
        ID_FULL_SCREEN = 32888,
        ID_AGENTS = 32771,
        ID_SETTINGS = 32778,
        ID_WEB_SETTINGS = 33787,
        ID_CUSTOMIZE = 34326,
        ID_CUSTOMIZE_BARS = 35001,
        ID_VIEW_ALARM_BAR = 33662,
        ID_TEST_EVENT = 32941,
        ID_DATABASE_STATUS = 32795,
        ID_DATABASE_STATUS_AGAIN = 32853,
        ID_DATA_SOURCES = 32942,
        ID_RELOAD_MAPPINGS = 33546,
        ID_LIBRARY_MAPPINGS = 33613,
        ID_WEB_DISPLAY = 33784,
        ID_WEB_REFRESH = 33785,
        ID_EXPORT_MODULE = 33823,
        ID_IMPORT_MODULE = 33824,
        ID_WINDOW_CASCADE = 57650,
        ID_WINDOW_TILE = 57651,
        ID_ALARMS_BANNER = 32788,
        ID_FIRST_MODULE_DOCUMENT = 33940,
        ID_STRESS_TEST_SESSION = 34258,
    };
    // The menu resource of the frame's context menu.
    static constexpr int kContextMenu = 170;
    // The settings sheet's pages of the marquee and of web publishing.
    static constexpr int kMarqueeSettingsPage = 7;
    static constexpr int kWebPublishingSettingsPage = 12;
    // The ODBC data-source tool and the telnet client in the program folder.
    static constexpr const char* kDataSourceTool = "DsnConfig";
    static constexpr const char* kTelnetClient = "KOR TelnetClient";
    // "RegisteredMessage::CreateDisplay": its modes, and two values of mode
    // 0 that are not display types.
    enum CreateDisplayMode { kCreateBuiltIn = 0, kCreateSaved = 1, kCreateFromRecord = 2 };
    static constexpr int kCustomDisplaysManager = 2;
    static constexpr int kAgentsDialog = 8;
    // "RegisteredMessage::Manager"'s number of the custom displays manager.
    static constexpr int kCustomDisplaysManagerNumber = 3;
    static constexpr int kCustomDisplayType = 2;
    // "RegisteredMessage::NewData": alarms repeated, which changes nothing.
    static constexpr qint64 kAlarmsRepeated = 2;
    // The alarm status lines kept for web publishing.
    static constexpr qsizetype kAlarmHistoryLines = 1000;
    static constexpr int kTrayIconId = 245;
    static constexpr int kTrayCallbackMessage = 1034;
    // How far the frame may grow beyond the screen (full-screen mode).
    static constexpr int kBeyondScreen = 1000;
    static constexpr int kClosingSteps = 6;
    // ShutDown's waits for each background thread.
    static constexpr int kFirstWaitMs = 250;
    static constexpr int kPollMs = 100;
    static constexpr int kThreadLimitMs = 5000;
    // How long a thread whose running item was ended is given to end.
    static constexpr int kEndWaitMs = 1000;

    // The start-up's splash over the frame, shown at once.
    using SplashFactory = std::function<std::unique_ptr<StartupSplash>(QWidget* owner, int steps)>;

    explicit CMainFrame(const MainFrameContext& context);
    ~CMainFrame() override;

    // Builds the bars, panes and tabs; false (the start-up ends) when a
    // part cannot be built.
    bool Create();
    // Stores the frame's rectangle (unless minimised) under "Main Frame" and
    // whether it is maximised under "Main Frame Zoomed".
    void SavePlacement();
    // Moves the frame to the stored placement; maximised (the default) on
    // the screen less a twentieth at each edge.
    void RestorePlacement(bool& zoomed);
    // Both swallow every failure.
    void SaveLayout(const QString& path);
    void LoadLayout(const QString& path);
    void SaveDefaultLayout();

    const MainFrameLayoutFiles& LayoutFiles() const { return m_layoutFiles; }
    // The frame's caption: `text` when given; else the runtime title in
    // runtime installation, else "<user> using <product> <build>" (with
    // "@<server>" and the mirrored account as the settings say); " (Unattended
    // Operation)" with "-auto=". Also the tray icon's tip.
    void UpdateCaption(const QString& text = {});

    // Timers, deferred connections, close and the end of the process.
    void OnTimer(int id);
    void StartTimer(int id);
    bool IsTimerActive(int id) const;
    // Hands a connection array over for deletion once none of its
    // connections is busy; an empty array sweeps the deferred arrays.
    void DeferConnectionDeletion(std::unique_ptr<AgentConnectionArray> connections);
    const DeferredConnections& Deferred() const { return m_deferred; }
    // The alarms, Perl and trending threads.
    BackgroundThreads& Threads() const { return m_neighbours.threads; }
    void OnClose();
    // Ends the process with exit code 0 after writing out the log.
    [[noreturn]] void ShutDown();

    // The post-logon start-up: "RegisteredMessage::Start" with the step (1
    // to 4) in wParam; each step posts the next. Any other step only makes
    // sure the splash exists.
    qint64 OnRegStart(qint64 step, qint64 lParam);
    // Moves the splash to the keyed step and pumps pending messages while
    // a splash exists; an unknown key changes nothing.
    void SetSplashStep(int key);
    void LogCurrentUsers(bool log);
    void LoadDefinitions();
    void CheckModuleImport();
    bool IsModuleImportPending() const { return m_moduleImportPending; }
    // The logon record's lines, the dot runs as long as the product name
    // less three characters.
    static QStringList LogonRecordLines(const QString& product, const QString& user, const QString& server,
        const QString& systemUser, const QString& computer, const QString& address, const QString& machineId,
        const QString& systemVersion, const QString& timestamp);

    // Set-up routines, bars, panes and appearance.
    void ApplyAppearance();
    // The pictures of the commands 32960 to 32963.
    void SetCommandIcons();
    void RedrawAll();
    void ShowAlarmBar(bool show) override;
    bool IsAlarmBarVisible() const override;
    // Closes the pane when it is visible, else shows it with the focus.
    void TogglePane(int paneId);
    // A pane command's check mark: on while the pane is open.
    void UpdatePaneCheck(int paneId, QAction& action) const;
    bool IsPaneOpen(int paneId) const;
    void ShowPane(int paneId);
    void HidePane(int paneId);
    void ShowChartToolbar();
    void OnToggleTaskbarButton();
    bool IsTaskbarButtonShown() const { return m_taskbarButtonShown; }
    // The top-level popup whose caption without "&" equals `caption`
    // ignoring case; null when there is none.
    QMenu* FindMenuBarPopup(const QString& caption) const;
    // Shows that popup as a context menu at the point; nothing without it.
    void TrackMenuBarPopup(const QString& caption, const QPoint& globalPoint);
    // Fills "&Options" and "&Layout" for a display (OptionsMenus.h): its
    // custom menu (null: none) and the display (null: none), with the
    // prompts of the custom entries by command. The display windows call it
    // when they become active and when "RegisteredMessage::UpdateMenu" asks.
    // Nothing when the menu bar lacks either popup.
    void BuildOptionsMenus(const CustomMenu* menu, const OptionsMenuDisplay* display, bool fill,
        const QList<int>& commands, const QStringList& prompts);
    // The status text of a command: for the custom entries (33000 to
    // 33499) the last fill's prompt, `text` unchanged without one; for other
    // commands the menus' status tip.
    void GetMessageString(int command, QString& text);
    // Run as any popup of the menu bar is about to show: the window list
    // of "&Window" (the registry's, in place of the placeholder), "&Options"
    // and "&Layout" reset to "None", then "RegisteredMessage::UpdateMenu"
    // sent to the active document window and each of its descendants, so
    // that an active display fills them again. Nothing without "&Window".
    void OnInitMenu();
    // Rebuilds the favourites popup (the last popup captioned "Favourites"
    // or "Favorites"): its first two items stay, the current collection's
    // nodes follow when the profile grants the favourites window.
    void BuildFavouritesMenu();
    const FavouritesMenu& FavouritesCommands() const { return m_favouritesMenu; }
    void LoadFonts();
    void SetEnvironment();
    void CreateLocalAgentDefinitions();
    // The warning about a default account and password, unless unattended.
    void CheckDefaultAccount();
    void SetSplashFactory(SplashFactory factory) { m_splashFactory = std::move(factory); }

    QToolBar* ToolBar(Bar bar) const { return m_toolbars[std::size_t(bar)]; }
    ui::CCaptionControlBar* PaneBar(int paneId) const;
    CMainStatusBar* StatusBar() const { return m_wndStatusBar; }
    CMarqueeStatusBar* AlarmBar() const { return m_wndAlarmBar; }
    ui::CMyXTPTabClientWnd* MdiClient() const { return m_wndMDIClient; }
    tools::CClockWnd* ClockControl() const { return m_clockControl; }
    CommandRouter& Router() { return m_router; }
    // The command bars' context menu: the bars and panes to show, then
    // "&Customize..." unless customisation is off (runtime installation).
    QMenu* createPopupMenu() override;
    ui::CommandMap& Commands() { return m_commands; }
    WindowRegistry& Windows() { return m_windows; }

    // The one way to open a document window: a T made from `args`, as a tab
    // of the MDI area, registered under the kind and the definition's title
    // (CDocumentFrame::Open). The registry's refusal is the error.
    template <typename T, typename... Args>
    Result<T*> OpenDocument(WindowKind kind, const QString& definition, Args&&... args)
    {
        return CDocumentFrame::Open<T>(*m_wndMDIClient, m_windows, kind, definition, std::forward<Args>(args)...);
    }
    // The frame's PositionChild: places a document window's sub-window in
    // the MDI area by PlaceChildRect, the edge being the style's frame width
    // (as for FullSizeChild) and a cascade step the height of the window's
    // caption; raised. Nothing with `noChange` or an empty area.
    void PlaceChildFrame(
        QWidget& child, int corner, int widthPercent, int heightPercent, int cascade, bool noChange) override;
    // OnInitMenu, for those that change what the menu shows.
    void RefreshWindowMenu();

    bool IsStarted() const { return m_started; }
    bool IsRestorePending() const { return m_restorePending; }
    void SetPrintPreview(bool active) { m_bPrintPreview = active; }

    // The log window: made on first use in the MDI area, with its Export
    // (the export dialog with the selection options) and Send (the desktop's
    // mail program); shown and activated. Null when the window registry
    // refuses it.
    ui::CLogfileFrame* OpenLogWindow();
    // The log window; null before the first OpenLogWindow.
    ui::CLogfileFrame* LogWindow() const;
    // "Lo&gfile" (ID_LOGFILE): closes the log window (it is only put away)
    // when it is the active, visible and not minimised document window;
    // otherwise opens it as OpenLogWindow does.
    void ToggleLogWindow();
    // What the end of the start-up runs to start the log window (the
    // application object's StartLogWindow). Without it the diagnostic log
    // keeps the receiver it has.
    void SetLogWindowStart(std::function<void()> start) { m_logWindowStart = std::move(start); }
    // The alarm report window (CAlarmFrame): made on first use in the MDI
    // area over the alarm processor; shown, redrawn and activated. Null
    // when the window registry refuses it.
    alarms::CAlarmFrame* OpenAlarmReport();
    // The alarm report window; null before the first OpenAlarmReport.
    alarms::CAlarmFrame* AlarmReport() const;
    // "Alarms" (ID_ALARMS): puts the alarm report window away when it is
    // the active, visible and not minimised document window; otherwise
    // opens it as OpenAlarmReport does.
    void ToggleAlarmReport();
    // Asks the alarm report window to close (it is only put away).
    void CloseAlarmReport();
    // The digital clock window; null until it is opened.
    tools::CClockDlg* ClockWindow() const;
    // Opens the clock window when "Startup Clock" is on and "Clock Display"
    // is 1 or 2; answers "Clock Display".
    int ShowClockAtStart();
    // The browser may be used: set by the start-up unless "-nohtml".
    bool IsHtmlEnabled() const { return m_htmlEnabled; }
    // A new HTML viewer on the welcome page that fits the session.
    void OpenWelcomePage();
    // A chart window on a chart file (charts::OpenChartFile): the title, or
    // with the zoom flag or averaging seconds a caption of the chart's
    // display title. False when no window opened (the refusal is said or
    // logged).
    bool OpenChartFile(const QString& path, const QString& title, bool zoom, quint32 averageSeconds);
    // The start-up honoured "-b": the console links grant every privilege
    // again after reloading the profile.
    void SetBecomeFull(bool full) { m_becomeFull = full; }

    // MainStatusBarHost. The error pane's double-click: the log window
    // opened and activated (never put away, as the toggle would), on its
    // Errors tab.
    void ShowLogErrors() override;
    bool ManagesOwnSettings() const override;
    void ShowSettings(int page) override;

    // "&About..." (ID_APP_ABOUT): the About dialog, modal.
    void OnAbout();
    // The window list (command 121), modal.
    void OnWindowList();
    // Hands a documentation file to the desktop's opener; a missing one is
    // offered to be looked for (DocumentationFile.h). True when one opened.
    bool OpenDocumentationFile(const QString& path);
    // How a missing documentation file is looked for; the console's file
    // question unless replaced.
    void SetDocumentationChooser(ChooseDocumentationFile choose) { m_chooseDocumentation = std::move(choose); }
    // "&Same User" or "&New User": the restart flag, then a normal close;
    // ShutDown restarts.
    void RestartConsole(bool sameUser);
    // Shows the "Display" toolbar when hidden, hides it when shown.
    void ToggleDisplayBar();
    // "Digital C&lock": flips "Startup Clock"; with "Clock Display" 1 or 2
    // the clock window opens or closes with it.
    void ToggleClock();
    // The lock dialog, until the user's password is given again.
    void LockProgram();
    // The context menu of menu 170 ("&Runtime" in runtime installation, else
    // "&Full"), its items brought up to date; the caller owns it. Null when
    // the menu is missing.
    QMenu* BuildContextMenu(QWidget* parent);
    void ShowContextMenu(const QPoint& globalPoint);
    // Places the document window's frame at the top left of the MDI area,
    // as large as the area less the style's edge on each side, restored
    // first when maximised or minimised. Nothing while the area is empty.
    void FullSizeChild(QMdiSubWindow& window);
    // The neighbours' alarm processor.
    CAlarmProcessor& AlarmProcessor() const { return m_neighbours.alarms; }

    // The display template (DisplayTemplate.h), made over the frame; until
    // one is set, every display request says that display windows are not
    // part of this build.
    void SetDisplayTemplate(std::unique_ptr<DisplayTemplate> displays);
    DisplayTemplate* Displays() const { return m_displayTemplate.get(); }
    // The display template's openers; null when no window opened.
    QWidget* OpenDisplay(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored);
    QWidget* OpenSavedDisplay(const display::CSavedDisplay& saved, const QStringList& parameters);
    QWidget* OpenBuiltInDisplay(int type);
    // StartDisplayHost: a saved-display record of the display (prepared for
    // its location) with the request's agents, the alarm, filter and
    // interval of the active display window as asked, opened with the
    // request's parameters through OpenSavedDisplay; then tiled with the
    // window that was active, or both in two panes (CorrectPaneWidths,
    // TwoPaneLayout), windows of the same window group tag joining the
    // left one.
    void StartDisplay(
        const customdisplay::CCusDspDef& definition, int location, const StartDisplayRequest& request) override;
    // The visible, not minimised document windows tiled over the MDI area
    // ("&Tile" tiles them horizontally: one above the other).
    void TileChildren(TileDirection direction);

    // A telnet session of the definition: its parameter file, then
    // StartTelnetProgram with it.
    void StartTelnetClient(const tools::CTelnetDef& definition);
    // The program folder's kTelnetClient with "-f" and the file, in the
    // private temporary folder, as StartOutsideProgram does under
    // "Starting Telnet Client".
    bool StartTelnetProgram(const QString& parameterFile);
    // The page in a new help viewer ("Help", the previous one deleted)
    // titled `title`; handed to the desktop's opener when the web browser
    // may not be used. Null until the first.
    void ShowHelpViewer(const QString& title, const QString& file);
    html::CHtmlHelpDlg* HelpViewer() const;
    // The alarm bar's lines for that many outstanding alarms.
    static QStringList AlarmStatusLines(qsizetype outstanding);
    // The first alarm status lines of the last kAlarmHistoryLines changes.
    const QStringList& AlarmStatusHistory() const { return m_alarmHistory; }
    // The session applied last.
    const SessionDefinition& CurrentSession() const { return m_currentSession; }

    // The FrameCondition bits (FrameCommandRules.h) that hold now; the
    // enable rules of the frame's commands read them.
    unsigned CommandConditions() const;
    // "&Data Source Administrator": the program folder's kDataSourceTool,
    // started as StartOutsideProgram does under "Starting ODBC
    // Configuration Tool".
    void StartDataSourceTool();
    // Starts an outside program from its argument vector in `folder` (empty:
    // the console's working folder) and does not wait for it. When it cannot
    // start, an error entry `title` holds `commandLine` and the system's
    // error text, and an error box `title` says "Error starting "<program>"
    // -" and the text. True when it started.
    bool StartOutsideProgram(
        const QString& title, const QStringList& command, const QString& folder, const QString& commandLine);
    // "&Full Screen" (ID_FULL_SCREEN): the frame moved and enlarged so that
    // its MDI client covers the screen (FullScreenRect), its rectangle
    // before kept, and the "Full Screen" window shown (made on first use).
    // "RegisteredMessage::FullScreen", which that window's button sends, and
    // the close move the frame back while the window is visible. The command
    // is disabled while it is.
    void OnFullScreen();
    bool IsFullScreen() const;
    // Null until full screen was first asked for.
    CFullScreenDlg* FullScreenWindow() const;
    // "Clo&se All Windows" (ID_CLOSE_ALL_WINDOWS): asks every document
    // window but the HTML viewers to close, then sweeps the deferred
    // connections and gives the unused cell and string memory back.
    void CloseAllWindows();
    // The alarms banner, the "Status" window (CMarqueeDlg): made on first
    // use, then shown and hidden. Null until first shown.
    bool IsStatusWindowVisible() const override;
    void ToggleStatusWindow() override;
    CMarqueeDlg* StatusWindow() const;

    // AlarmProcessorWindows (MainFrameAlarms.cpp): the frame is the console's
    // alarm processor's main window while it lives. The marquee dialog is
    // the Status window; the alarm browser is the alarm report window,
    // opened as OpenAlarmReport does.
    quint32 GetReplyWindow() override;
    void ShowMarqueeDialog() override;
    void CloseMarqueeDialog() override;
    void ShowAlarmBar() override { ShowAlarmBar(true); }
    void HideAlarmBar() override { ShowAlarmBar(false); }
    void ShowAlarmBrowser() override;
    void RestoreUserInterface() override;
    void RefreshDisplays(const QString& alarmTitle) override;

    // The selection panes: the main one of pane 160 and the favourites one
    // of pane 161, built with the frame and attached to their docking pane
    // when it first shows (OnDockingPaneNotify, true when it attached one).
    selection::CSelectionDlg* GetSelectionBar() const { return m_wndSelectionBar.get(); }
    selection::CSelectionDlg* GetFavouritesWindow() const { return m_wndFavouritesBar.get(); }
    bool OnDockingPaneNotify(int paneId);
    // The main pane's trees from the lists again.
    void RefreshSelectionTree();
    // The page's lines in the help viewer titled `title` (a temporary page).
    void ShowHtmlPage(const QString& title, const QStringList& page);
    // A clock window that is shown is made again with the present preferences.
    void RefreshClock();
    // "Select User" (CSelectUserDlg) in its mode, modal.
    void OnSelectUser(int mode);

    // The module documents of the Help menu: at most kModuleDocuments of the
    // PDF files given, those with a dot in their names, each captioned with
    // its name up to the first dot, under the commands from
    // ID_FIRST_MODULE_DOCUMENT.
    static constexpr int kModuleDocuments = 10;
    struct ModuleDocument {
        int command = 0;
        QString caption;
        QString file;
    };
    static QList<ModuleDocument> ModuleDocuments(const QStringList& fileNames);
    // Once per process (the start-up's last step): the module submenu lists
    // the modules folder's documents, which open through
    // OpenDocumentationFile; runtime installation drops the guides, release
    // notes, home page and e-mail items, any other "&User Guide"; "KOR" in
    // the remaining captions becomes "Tarnwell".
    void AdjustHelpMenu();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A move or resize of the frame sends "RegisteredMessage::NewPosn" to
    // the visible clock window, which goes back to its remembered corner.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MainFrameSelectionHost;

    void TellClockOfNewPosition();

    bool createBars();
    void createPanes();
    void createSelectionPanes();
    void attachSelectionPanes();
    void removeRuntimeCommands();
    void connectCommands();
    void connectAboutCommand();
    void connectAlarmReportCommand();
    void connectWindowListCommand();
    void connectDocumentationCommands();
    void connectFrameCommands();
    void connectFrameMessages();
    // The messages the status bar's panes show (compression, security, the
    // log view's errors and log file, a local Perl run starting with lParam
    // 1 and ending with 0, the archive), registered at construction.
    void connectStatusBarMessages();
    // Passes a message on to the status bar's handler of it.
    template <qint64 (CMainStatusBar::*Handler)(qint64, qint64)> qint64 toStatusBar(qint64 wParam, qint64 lParam);
    void connectContextMenu();
    void connectFullScreen();
    void connectMenus();
    void connectToolCommands();
    // The Customize sheet over the frame's bars and the commands of its
    // menus; the keys it gives become the frame's accelerators.
    void CustomizeCommandBars();
    void connectDisplayMessages();
    void connectSessionMessages();
    void connectRequestMessages();
    // The display template, or null after saying that there is none.
    DisplayTemplate* displayTemplate() const;
    // The active document window when it is a display window.
    QWidget* activeDisplay() const;
    // True, after saying so, for a locator of the favourites, which this
    // build does not hold.
    bool refuseFavourite(const DefinitionLocator& locator) const;
    // The stores a locator's source names; null for a mapping that is not there.
    definitions::DefinitionStores* storesOf(const DefinitionLocator& locator) const;
    // The entry the locator names in its source's store of the kind; null
    // when there is none (the favourites say so).
    template <typename Store> auto* entryAt(const DefinitionLocator& locator, std::uint32_t kind) const
    {
        using Entry = std::remove_reference_t<decltype(std::declval<Store&>().GetAt(0))>;
        definitions::DefinitionStores* stores = refuseFavourite(locator) ? nullptr : storesOf(locator);
        if (stores == nullptr)
            return static_cast<Entry*>(nullptr);
        Store& store = stores->template Get<Store>(kind);
        return locator.index < store.GetCount() ? &store.GetAt(locator.index) : static_cast<Entry*>(nullptr);
    }
    // The active display window for "RegisteredMessage::ApplyAlarm" or
    // "ApplyFilter"; null after the box `title` "Cannot apply <what> -"
    // when there is none, or when there is no display template.
    QWidget* displayToApply(const QString& title, const QString& what);
    // The console's include resolver looking first in the source.
    scripts::CIncludeResolver includeResolver(int source) const;
    // LoadFull, the custom code and the script check for the source number.
    void prepareCustomDisplay(customdisplay::CCusDspDef& display, int source);
    void placeInTwoPanes(
        QMdiSubWindow* source, const QRect& sourceRect, const QString& groupTag, const PaneWidths& requested);
    html::HtmlPageContext pageContext() const;
    qint64 OnCreateDisplay(std::unique_ptr<SavedDisplayRecord> record, qint64 mode, qint64 value);
    qint64 OnCreateCustom(qint64 wParam, qint64 lParam);
    qint64 OnApplyAlarm(qint64 remove, qint64 lParam);
    qint64 OnApplyFilter(qint64 remove, qint64 lParam);
    qint64 OnChangeCfg(qint64 wParam, qint64 lParam);
    qint64 OnDspFrameChange(qint64 wParam, qint64 lParam);
    qint64 OnApplyConfig(qint64 wParam, qint64 lParam);
    void OnStressTestSession();
    qint64 OnNewData(qint64 wParam, qint64 lParam);
    qint64 OnWebPublish(qint64 wParam, qint64 lParam);
    qint64 OnShowAlarmList(qint64 wParam, qint64 lParam);
    qint64 OnAppearance(qint64 wParam, qint64 lParam);
    qint64 OnManager(qint64 wParam, qint64 number);
    qint64 OnRunScript(qint64 wParam, qint64 lParam);
    void OnRunScriptParams(std::unique_ptr<CTaskRunRequest> request);
    qint64 OnCreateReport(qint64 wParam, qint64 lParam);
    qint64 OnCreateChart(qint64 wParam, qint64 lParam);
    qint64 OnNoAction(qint64 wParam, qint64 lParam);
    qint64 OnSystemInfo(qint64 wParam, qint64 lParam);
    void OnLogEntry(std::unique_ptr<CLogEntry> entry, qint64 wParam, qint64 lParam);
    qint64 OnCreateTelnet(qint64 wParam, qint64 lParam);
    // The DOS command and remote desktop starts are not built yet.
    qint64 OnCreateDOS(qint64 wParam, qint64 lParam);
    qint64 OnCreateVNC(qint64 wParam, qint64 lParam);
    qint64 OnHelpCustom(qint64 source, qint64 index);
    // The edge FullSizeChild and PlaceChildFrame keep free on each side.
    int childEdge() const;
    // Back to the rectangle before full screen, while the window is visible.
    void restoreFromFullScreen();
    qint64 OnRegFullScreen(qint64 wParam, qint64 lParam);
    // 1 when wParam is 1, else 0.
    qint64 OnCanIntegrateRC(qint64 wParam, qint64 lParam);
    qint64 OnMarqueePrefs(qint64 wParam, qint64 lParam);
    // Opens the branding's web address, when it names one.
    qint64 OnBrowseHomepage(qint64 wParam, qint64 lParam);
    qint64 OnLockout(qint64 wParam, qint64 lParam);
    qint64 OnDspOptions(qint64 wParam, qint64 lParam);
    ui::CommandMap* activeChildCommands() const;
    MainFrameLayoutSections layoutSections() const;
    void applyLayoutSections(const MainFrameLayoutSections& sections);
    void applyPaneRights();
    // Gives the frame's keyboard shortcuts the table and the items of its
    // commands the texts of their keys.
    void installShortcuts(const CCommandTexts::AcceleratorTable& table);
    // The commands of the bars that the menus and toolbars show, in menu
    // order, each once: those the Customize sheet gives keys.
    QList<QAction*> shownCommands();
    void createTrayIcon();
    void oneSecondTick();
    // Timer 1019: in unattended operation the display cell pools, the
    // string buffers and the heap give back what is free; always the
    // deferred connections whose threads are idle are deleted.
    void housekeeping();
    void closeDocumentWindows();
    // Waits `ms` while the frame's windows keep painting.
    void pause(int ms);
    void waitForThread(BackgroundThreads::Thread thread);
    void startStep1();
    void startStep2();
    void startStep3();
    void startStep4();
    void finishStartStep4();
    void postStart(int step);
    void writeLogonRecord();
    void profileNotice();
    // The trace switches and folder of the unattended options file.
    void applyUnattendedLogging();
    // Finds the session the console was started with and has it applied.
    void startSession();
    // A display window is the active document window.
    bool isDisplayActive() const;
    // The alarm glue (MainFrameAlarms.cpp): "RegisteredMessage::Return"
    // completes a returned alarm; command 32916 shows the frame.
    void connectAlarms();
    qint64 OnAlarmReturn(std::unique_ptr<alarms::CRaisedAlarm> raised);
    void OnOpenConsole();
    qint64 OnNewTheme(qint64 wParam, qint64 lParam);

    ConsoleServices& m_services;
    MainFrameNeighbours m_neighbours;
    const CCommandLine& m_commandLine;
    CSingleInstanceApp& m_instance;
    const bool m_runtimeInstallation;
    MainFrameLayoutFiles m_layoutFiles;
    ui::CommandMap m_commands;
    CommandPrivileges m_privileges;
    CommandRouter m_router;
    WindowRegistry m_windows;
    MessageMap m_messages;
    ui::KitColorManager m_colorManager;
    ui::KitThemeManager m_themeManager;
    ui::KitPaintManager m_paintManager;
    ui::KitDockingPaneManager m_paneManager;
    ui::LogoMdiBackground m_background;
    tools::ClassicClockTheme m_clockTheme;
    ui::CSystemTray m_trayIcon;
    KeepAlive m_keepAlive;
    DeferredConnections m_deferred;
    tools::EventLogSink& m_eventLog;
    std::unique_ptr<StartupSplash> m_splash;
    CMainStatusBar* m_wndStatusBar = nullptr;
    CMarqueeStatusBar* m_wndAlarmBar = nullptr;
    ui::CMyXTPTabClientWnd* m_wndMDIClient = nullptr;
    std::array<QToolBar*, kBarCount> m_toolbars {};
    std::array<ui::CCaptionControlBar*, 3> m_panes {};
    tools::CClockWnd* m_clockControl = nullptr;
    QHash<int, QTimer*> m_timers;
    QList<QAction*> m_windowListActions;
    SplashFactory m_splashFactory;
    bool m_bPrintPreview = false;
    bool m_restorePending = false;
    bool m_started = false;
    bool m_taskbarButtonShown = true;
    bool m_chartToolbarShown = false;
    bool m_moduleImportPending = false;
    int m_moduleImportBuild = 0;
    std::function<void()> m_logWindowStart;
    QPointer<QWidget> m_clockWindow; // a tools::CClockDlg
    bool m_htmlEnabled = false;
    bool m_becomeFull = false;
    FavouritesMenu m_favouritesMenu;
    OptionsMenus m_optionsMenus;
    ChooseDocumentationFile m_chooseDocumentation = ChooseFileToOpen;
    QPointer<QWidget> m_statusWindow; // a CMarqueeDlg
    QPointer<QWidget> m_fullScreenWindow; // a CFullScreenDlg
    QRect m_fullScreenRect;
    QPointer<QWidget> m_helpViewer; // a html::CHtmlHelpDlg
    MainFrameLinkDialogs m_linkDialogs;
    QStringList m_alarmHistory;
    SessionDefinition m_currentSession;
    std::unique_ptr<DisplayTemplate> m_displayTemplate;
    bool m_helpMenuAdjusted = false;
    // The frame's own id in the receiver registry: the panes post to it.
    quint32 m_receiverId = 0;
    ui::OutBarSharedState m_outBarState;
    std::unique_ptr<MainFrameSelectionHost> m_selectionHost;
    // After what they use, so that they go first.
    std::unique_ptr<selection::CSelectionDlg> m_wndFavouritesBar;
    std::unique_ptr<selection::CSelectionDlg> m_wndSelectionBar;
    // The library mappings' reload: its window over the frame, the busy
    // state and the main pane's refresh.
    std::unique_ptr<definitions::LoadWindowMappingsHost> m_mappingsHost;
    std::unique_ptr<access::MasterProfileCommand> m_masterProfile;
};

} // namespace tw::shell
