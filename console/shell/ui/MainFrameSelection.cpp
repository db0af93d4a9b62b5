// The main frame's two selection panes: built with the frame, attached to
// the docking panes "Selection" (160) and "Favorites" (161) when these
// first show, refreshed by the start-up and after the mappings reload, and
// the main pane's expansion saved at close; the "Select User" commands; and
// what the panes ask of the frame (MainFrameSelectionHost).

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/html/HtmlPageContext.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/ui/CSelectUserDlg.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/shell/ui/MainFrameSelectionHost.h"
#include "console/tools/ui/ClockDlg.h"

#include <QVBoxLayout>

namespace tw::shell {

namespace main_frame_selection {

// Pairs a menu command with the mode in which the "Select User" dialog opens.
struct SelectUserCommand {
    int command;
    int mode;
};

constexpr SelectUserCommand kSelectUserCommands[] = {
    { 33877, selection::CSelectUserDlg::kMappings },
    { 33875, selection::CSelectUserDlg::kAgents },
    { 33876, selection::CSelectUserDlg::kSettings },
};

// Ties a node kind of the selection tree to the manager that edits it. The number is an index into
// kManagers, so a row inserted there shifts the numbers here.
struct KindManager {
    int kind;
    // The frame's manager number ("RegisteredMessage::Manager"); -1 for none.
    int number;
    // Logged in place of opening the manager, when it has no number or a mapping's definitions are
    // asked for.
    const char* name;
};

// RunManager stops at the first row of a kind, so a second row for the same kind would not be
// reached. A report node, for example, gives number 10, which is command 33518.
constexpr KindManager kKindManagers[] = {
    { selection::kSessionNode, 6, "The sessions manager" },
    { selection::kSavedDisplayNode, 5, "The saved displays manager" },
    { selection::kCustomDisplayNode, 3, "The custom displays manager" },
    { selection::kFilterNode, 4, "The filters manager" },
    { selection::kReportNode, 10, "The reports manager" },
    { selection::kTaskNode, 7, "The tasks manager" },
    { selection::kAlarmNode, 9, "The alarms manager" },
    { selection::kTelnetClientNode, -1, "The telnet clients manager" },
    { selection::kRemoteDesktopNode, -1, "The remote desktops manager" },
    { selection::kDosCommandNode, -1, "The DOS commands manager" },
};

} // namespace main_frame_selection

using namespace main_frame_selection;

// Builds both panes from one set of services, hidden until a docking pane takes them in. The
// selection host must already exist, because it is dereferenced here, and this must run before the
// methods that use the main pane without a null check, such as RefreshSelectionTree.
void CMainFrame::createSelectionPanes()
{
    const selection::SelectionPaneServices services { m_services.sessionAccount(), m_services.mappings(),
        m_services.definitionStores(), m_services.prefs(), m_services.prefsStorage(), m_services.settingsStore(),
        m_neighbours.favourites, m_services.receivers(), m_services.messageboxes(), m_services.help(),
        m_services.programFolders(), m_outBarState, *m_selectionHost, m_runtimeInstallation };
    m_wndFavouritesBar = std::make_unique<selection::CSelectionDlg>(services, this);
    m_wndFavouritesBar->SetFavouritesMode(true);
    m_wndSelectionBar = std::make_unique<selection::CSelectionDlg>(services, this);
    m_wndSelectionBar->SetMainPane(true);
    for (selection::CSelectionDlg* pane : { m_wndFavouritesBar.get(), m_wndSelectionBar.get() })
        pane->hide();
    for (const SelectUserCommand& entry : kSelectUserCommands) {
        // Copied into a local so that the handler keeps the number itself and no reference to the
        // loop's entry.
        const int mode = entry.mode;
        m_commands.OnCommand(entry.command, this, [this, mode] { OnSelectUser(mode); });
    }
}

// Fills each docking pane when it first becomes visible. Both panes must exist by now, as they are
// used without a check.
void CMainFrame::attachSelectionPanes()
{
    for (const int paneId : { kSelectionPane, kFavouritesPane }) {
        ui::CCaptionControlBar* pane = PaneBar(paneId);
        connect(pane, &QDockWidget::visibilityChanged, this, [this, paneId](bool visible) {
            if (visible)
                OnDockingPaneNotify(paneId);
        });
        // A pane that is already visible sends no signal for it, so it is filled here directly;
        // otherwise it would stay empty until hidden and shown again.
        if (pane->isVisible())
            OnDockingPaneNotify(paneId);
    }
}

// Puts the selection window belonging to paneId into its docking pane, and answers true only when
// this call did so. Other pane ids answer false.
bool CMainFrame::OnDockingPaneNotify(int paneId)
{
    selection::CSelectionDlg* bar = paneId == kSelectionPane ? GetSelectionBar()
        : paneId == kFavouritesPane                          ? GetFavouritesWindow()
                                                             : nullptr;
    ui::CCaptionControlBar* pane = PaneBar(paneId);
    // A layout on the client area is the mark that the pane was filled before. It makes repeated
    // calls harmless: hiding and showing the pane again ends here with false.
    if (bar == nullptr || pane == nullptr || pane->ClientArea()->layout() != nullptr)
        return false;
    auto* layout = new QVBoxLayout(pane->ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the window to the layout makes it a child of the client area instead of the frame.
    layout->addWidget(bar);
    // The window was hidden explicitly when it was built, and Qt keeps such a widget hidden even
    // when its parent shows, so it needs its own show().
    bar->show();
    return true;
}

// Refreshes the main pane alone; the favourites pane is not touched.
void CMainFrame::RefreshSelectionTree()
{
    m_wndSelectionBar->RefreshTree();
}

// The help viewer takes a file, so the lines are first written to a temporary page. An empty name
// means no file was written, and nothing is shown.
void CMainFrame::ShowHtmlPage(const QString& title, const QStringList& page)
{
    const QString file = ui::WriteTemporaryPage(page, QStringLiteral("htm"), true);
    if (!file.isEmpty())
        ShowHelpViewer(title, file);
}

void CMainFrame::RefreshClock()
{
    // A clock that is closed or hidden is left as it is, so a refresh does not bring one up.
    if (m_clockWindow == nullptr || !m_clockWindow->isVisible())
        return;
    // A new window takes the present clock preferences.
    delete m_clockWindow.data();
    m_clockWindow = new tools::CClockDlg(this, m_services.clock(), m_services.prefs().IsClockLcd());
    m_clockWindow->showNormal();
}

// Runs the dialog modally. The services are a local declared before the dialog, so they outlive
// it, and the callbacks may use the frame throughout. The first opens the settings at their
// default page, over the window that asked.
void CMainFrame::OnSelectUser(int mode)
{
    const selection::SelectUserServices services { m_services.sessionAccount(), m_services.authSvrClient(),
        m_services.definitionServices(), m_services.mappings(), m_services.agentDefinitions(),
        m_services.prefsStorage(), m_linkDialogs, m_services.messageboxes(),
        [this](QWidget* parent) { m_neighbours.windows.ShowSettings(parent, -1); },
        [this](int reloaded) {
            // Only reloaded mappings change the trees. The clock and the caption are renewed after
            // a reload of whichever kind, as both may depend on the settings now in force.
            if (reloaded == selection::CSelectUserDlg::kMappings)
                RefreshSelectionTree();
            RefreshClock();
            UpdateCaption();
        } };
    selection::CSelectUserDlg dialog(this, services, mode);
    dialog.exec();
}

quint32 MainFrameSelectionHost::FrameReceiver() const
{
    return m_frame.m_receiverId;
}

QWidget* MainFrameSelectionHost::MainWindow() const
{
    return &m_frame;
}

void MainFrameSelectionHost::OpenDocumentationFile(const QString& path)
{
    m_frame.OpenDocumentationFile(path);
}

// The page ends up in the frame's single help viewer, so when HTML is enabled it replaces the page
// shown there.
void MainFrameSelectionHost::ShowHtmlPage(const QString& title, const QStringList& page)
{
    m_frame.ShowHtmlPage(title, page);
}

void MainFrameSelectionHost::OpenFileExplorer()
{
    LogNotPartOfBuild(QStringLiteral("The File & Directory Explorer"));
}

void MainFrameSelectionHost::OpenFileSecurityExplorer()
{
    LogNotPartOfBuild(QStringLiteral("The File Security Explorer"));
}

void MainFrameSelectionHost::OpenRegistryExplorer()
{
    LogNotPartOfBuild(QStringLiteral("The registry explorer"));
}

void MainFrameSelectionHost::ShowCurrentAlarms()
{
    m_frame.m_router.Execute(CMainFrame::ID_ALARMS);
}

// Source 0 is the user's own definitions, a higher number a mapping's. A session node of source 0
// becomes manager number 6; with source 2 the log names "The sessions manager of a mapping"
// instead. A telnet client node has number -1 and is logged for either source. A kind without a
// row does nothing and logs nothing.
void MainFrameSelectionHost::RunManager(int kind, int source)
{
    for (const KindManager& manager : kKindManagers) {
        if (manager.kind != kind)
            continue;
        if (source == 0 && manager.number >= 0)
            m_frame.OnManager(0, manager.number);
        else
            LogNotPartOfBuild(
                QString::fromLatin1(manager.name) + (source == 0 ? QString() : QStringLiteral(" of a mapping")));
        return;
    }
}

bool MainFrameSelectionHost::PreviewSession(int, int)
{
    LogNotPartOfBuild(QStringLiteral("The session dialog"));
    return false;
}

void MainFrameSelectionHost::RunFavouritesManager(QWidget* parent)
{
    m_frame.m_neighbours.windows.RunFavouritesManager(parent);
}

void MainFrameSelectionHost::ExportTerminalDefinitions()
{
    LogNotPartOfBuild(QStringLiteral("The telnet client program's definition files"), PartNumber::Plural);
}

void MainFrameSelectionHost::RefreshTree()
{
    m_frame.RefreshSelectionTree();
}

// Does nothing while there is no main pane.
void MainFrameSelectionHost::SelectItem(const QString& category, const QString& library, const QString& title)
{
    if (selection::CSelectionDlg* pane = m_frame.GetSelectionBar())
        pane->SelectItem(category, library, title);
}

html::HtmlPageContext MainFrameSelectionHost::PageContext() const
{
    return m_frame.pageContext();
}

} // namespace tw::shell
