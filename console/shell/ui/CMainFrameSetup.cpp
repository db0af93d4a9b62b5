// The main frame's set-up routines, its menu-bar and pane helpers and its
// appearance.

#include "console/shell/ui/CMainFrame.h"

#include "console/access/DefaultAccounts.h"
#include "console/access/SessionAccount.h"
#include "console/access/ui/ChangePasswordDlg.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/frame/CAppearance.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/guiservices/SendSupportRequest.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CResellerConfig.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/CommandLine.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPTabClientWnd.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/EscapeMnemonics.h"
#include "platform/hostinfo/HostInfo.h"
#include "platform/service/ServiceControl.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace tw::shell {

namespace {

// The agent the product installs on this computer (its systemd unit).
constexpr const char* kAgentService = "KOR Agent for Windows";
constexpr const char* kAgentPort = "7251";

// The commands with pictures of their own: four in a row in one bitmap.
constexpr int kCommandIconsBitmap = 978;
// Picture i belongs to command 32960 + i, so ids 32960 to 32963 must stay consecutive and in the
// order of the pictures in the strip.
constexpr int kFirstIconCommand = 32960;
constexpr int kIconCommandCount = 4;
constexpr int kCommandIconSize = 20;
constexpr std::uint32_t kLocalAgentIcon = 8;

} // namespace

// Binds the command ids to their handlers: the short ones here, the rest through one connect
// routine for each group. The lambdas capture the frame and run later, so a member such as
// m_layoutFiles is read when the command is given, not when it is bound.
void CMainFrame::connectCommands()
{
    // The prompts are the resource's texts, spelling included.
    m_router.Bars().SetPrompt(ID_LAYOUT_DEFAULT, QStringLiteral("Restore default lauout\nDefault"));
    m_router.Bars().SetPrompt(ID_TOGGLE_TASKBAR_BUTTON, QStringLiteral("Hide the taskbar button\nHide Taskbar Button"));
    m_commands.OnCommand(ID_LAYOUT_DEFAULT, this, [this] { LoadLayout(m_layoutFiles.defaultFile); });
    m_commands.OnCommand(ID_TOGGLE_TASKBAR_BUTTON, this, &CMainFrame::OnToggleTaskbarButton);
    // The tick means "hidden": the command is checked while m_taskbarButtonShown is false, which
    // agrees with its prompt.
    m_commands.OnUpdateCommand(ID_TOGGLE_TASKBAR_BUTTON, [this](QAction& action) {
        action.setEnabled(true);
        action.setCheckable(true);
        action.setChecked(!m_taskbarButtonShown);
    });
    // Leaving goes through close(), so the frame's close event runs just as it does for the
    // window's own close button.
    m_commands.OnCommand(ID_APP_EXIT, this, [this] { close(); });
    m_commands.OnCommand(ID_LOGFILE, this, &CMainFrame::ToggleLogWindow);
    m_commands.OnCommand(ID_EMAIL_SUPPORT, this, [this] {
        SendSupportRequest(m_services.mailClient(), m_services.messageboxes(), m_services.resellerConfig());
    });
    connectAboutCommand();
    connectAlarmReportCommand();
    connectWindowListCommand();
    connectDocumentationCommands();
    connectFrameCommands();
    connectFrameMessages();
    connectFullScreen();
    connectToolCommands();
    connectDisplayMessages();
    connectSessionMessages();
    connectRequestMessages();
    // Each slot of the window list gets its own id, with the upper bound excluded. The id is
    // captured by value because the loop variable is gone when the command runs, and the window is
    // looked up only then, so a slot with no window does nothing.
    for (int command = WindowRegistry::kFirstListedCommand;
         command < WindowRegistry::kFirstListedCommand + WindowRegistry::kListedWindows; ++command) {
        m_commands.OnCommand(command, this, [this, command] {
            if (QWidget* window = m_windows.ListedWindow(command)) {
                // The registry gives the document widget, while the client shows the sub-window
                // around it, hence the step up to the parent.
                if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                    m_wndMDIClient->ShowSubWindow(*child);
            }
        });
    }
}

// Gathers the frame's managers in a CAppearance that lives only for this call. The targets are all
// set before Apply, since a target set later would miss it. The tabs of the dock areas are set on
// the main window itself, after the rest.
void CMainFrame::ApplyAppearance()
{
    ui::CAppearance appearance(m_services.prefs());
    appearance.SetColorManager(&m_colorManager)
        .SetThemeManager(&m_themeManager)
        .SetPaintManager(&m_paintManager)
        .SetCommandBars(this)
        .SetDockingPaneManager(&m_paneManager)
        .SetTabClient(m_wndMDIClient);
    appearance.Apply();
    const ui::TabPaintSettings tabs
        = appearance.PreferredTabs(int(m_services.prefs().GetValue(settings::kThemePosition)));
    // One position is used for all the dock areas, so tabbed panes look the same on whichever side
    // they are docked.
    setTabPosition(Qt::AllDockWidgetAreas, ui::TabPositionOf(tabs.position));
}

// The frame paints before repaint() returns, whereas update() only queues the status bar's paint
// for the event loop. The busy cursor lasts until the routine ends.
void CMainFrame::RedrawAll()
{
    const ui::CBusyCursor busy;
    repaint();
    if (m_wndStatusBar != nullptr)
        m_wndStatusBar->update();
}

// The timer is updated after the visibility has changed, and on hiding as well as on showing, so
// that it is judged by the new state.
void CMainFrame::ShowAlarmBar(bool show)
{
    m_wndAlarmBar->setVisible(show);
    m_wndAlarmBar->UpdateMarqueeTimer();
}

bool CMainFrame::IsAlarmBarVisible() const
{
    return m_wndAlarmBar->isVisible();
}

bool CMainFrame::IsPaneOpen(int paneId) const
{
    const ui::CCaptionControlBar* pane = PaneBar(paneId);
    // isHidden() looks only at the pane's own state, so an open pane still counts as open while
    // the whole frame is hidden. An id without a pane counts as closed.
    return pane != nullptr && !pane->isHidden();
}

// Showing alone could leave the pane behind another one that shares its place, so it is also
// raised, and the keyboard focus moves to it. An id without a pane is ignored.
void CMainFrame::ShowPane(int paneId)
{
    if (ui::CCaptionControlBar* pane = PaneBar(paneId)) {
        pane->show();
        pane->raise();
        pane->setFocus();
    }
}

void CMainFrame::HidePane(int paneId)
{
    if (ui::CCaptionControlBar* pane = PaneBar(paneId))
        pane->hide();
}

// Decides by the same test that UpdatePaneCheck uses for the tick, so a ticked command hides its
// pane and an unticked one shows it.
void CMainFrame::TogglePane(int paneId)
{
    if (IsPaneOpen(paneId))
        HidePane(paneId);
    else
        ShowPane(paneId);
}

void CMainFrame::UpdatePaneCheck(int paneId, QAction& action) const
{
    action.setCheckable(true);
    action.setChecked(IsPaneOpen(paneId));
}

// Shows the toolbar once. After that the flag makes further calls return early, so a toolbar the
// user has since hidden is not forced back. If the toolbar does not exist yet, the flag stays
// false and a later call can still show it.
void CMainFrame::ShowChartToolbar()
{
    if (m_chartToolbarShown || m_toolbars[kChartBar] == nullptr)
        return;
    m_toolbars[kChartBar]->setVisible(true);
    m_chartToolbarShown = true;
}

void CMainFrame::OnToggleTaskbarButton()
{
    // The flag changes first because both the window flag below and the command's tick are derived
    // from it.
    m_taskbarButtonShown = !m_taskbarButtonShown;
    // A tool window has no taskbar button; the frame shows again at once.
    hide();
    // Qt hides a window whose flags change, so show() has to follow. With the button shown, the
    // flag goes from true to false and Qt::Tool is switched on; the next call switches it off
    // again.
    setWindowFlag(Qt::Tool, !m_taskbarButtonShown);
    show();
}

// Finds a top-level popup by its caption without mnemonics and regardless of case, so "view" finds
// "&View". The search runs from right to left: of two popups with the same caption, the rightmost
// is returned. Items without a popup are skipped, and null means no match.
QMenu* CMainFrame::FindMenuBarPopup(const QString& caption) const
{
    const QList<QAction*> popups = menuBar()->actions();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if ((*it)->menu() != nullptr && ui::WithoutMnemonics((*it)->text()).compare(caption, Qt::CaseInsensitive) == 0)
            return (*it)->menu();
    }
    return nullptr;
}

void CMainFrame::TrackMenuBarPopup(const QString& caption, const QPoint& globalPoint)
{
    if (QMenu* popup = FindMenuBarPopup(caption)) {
        // The enabled and checked states are refreshed before the popup opens, as it is opened
        // here directly and not from the menu bar. exec() then holds this call until the popup
        // closes.
        m_router.UpdateCommands(popup->actions());
        popup->exec(globalPoint);
    }
}

void CMainFrame::SetCommandIcons()
{
    const QPixmap strip = ui::LoadMaskedBitmapResource(kCommandIconsBitmap);
    for (int i = 0; i < kIconCommandCount; ++i) {
        // Cell i starts at x = i * 20, so command 32962 takes the pixels 40 to 59. If the bitmap
        // could not be loaded, the copy is null as well and the command gets an empty icon.
        const QPixmap icon = strip.copy(i * kCommandIconSize, 0, kCommandIconSize, kCommandIconSize);
        m_router.Bars().Action(kFirstIconCommand + i)->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
    }
}

// Can be called again at any time to rebuild the popup: it finds the popup under either spelling,
// strips everything after its first two items, and fills it anew if the user has the privilege.
void CMainFrame::BuildFavouritesMenu()
{
    QMenu* popup = nullptr;
    const QList<QAction*> popups = menuBar()->actions();
    // The loop condition ends the search at the first match from the right, as in
    // FindMenuBarPopup.
    for (auto it = popups.rbegin(); it != popups.rend() && popup == nullptr; ++it) {
        const QString caption = ui::WithoutMnemonics((*it)->text());
        if ((*it)->menu() != nullptr
            && (caption.compare(QStringLiteral("Favourites"), Qt::CaseInsensitive) == 0
                || caption.compare(QStringLiteral("Favorites"), Qt::CaseInsensitive) == 0))
            popup = (*it)->menu();
    }
    if (popup == nullptr)
        return;
    // This list is a copy, so taking actions off the popup does not disturb the loop.
    const QList<QAction*> items = popup->actions();
    // Items 0 and 1 are the popup's fixed ones and stay. The index is signed, so an empty popup
    // starts at -1 and the loop body does not run.
    for (qsizetype i = items.size() - 1; i >= 2; --i) {
        QAction* item = items.at(i);
        // removeAction only detaches the item, so whatever belongs to this popup must also be
        // deleted or it would pile up with each rebuild.
        popup->removeAction(item);
        // The favourites' own items are the bar map's; the separator and
        // the folders' popups belong to this popup.
        if (item->menu() != nullptr)
            delete item->menu();
        else if (item->parent() == popup)
            delete item;
    }
    // Clearing comes before the privilege test, so a user without the privilege is left with the
    // two fixed items and no old favourites.
    m_favouritesMenu.Clear();
    if (!m_services.sessionAccount().HasPrivilege(Privilege::UseFavorites))
        return;
    m_favouritesMenu.Build(*popup);
}

bool CMainFrame::isDisplayActive() const
{
    // With no client, no active sub-window or an unregistered widget the answer is false. The
    // registry is searched by the widget inside the sub-window, not by the sub-window.
    const QMdiSubWindow* child = m_wndMDIClient != nullptr ? m_wndMDIClient->activeSubWindow() : nullptr;
    const OpenWindow* open = child != nullptr ? m_windows.Find(child->widget()) : nullptr;
    return open != nullptr && open->kind == WindowKind::Display;
}

// Registers the two font files with the application and logs three lines for each. A file that is
// missing or unreadable is only reported; the loop goes on to the next.
void CMainFrame::LoadFonts()
{
    QStringList lines;
    for (const char* name : { "QuenraVT.fon", "andalemo.ttf" }) {
        // The name is appended without a separator, so the program folder has to end in a slash.
        const QString path = m_services.programFolders().GetProgramFolder() + QLatin1StringView(name);
        const int id = QFontDatabase::addApplicationFont(path);
        // Counts the font families found in the file, and gives 0 when the id is negative, which
        // is how Qt reports a failed load.
        const int loaded = id < 0 ? 0 : int(QFontDatabase::applicationFontFamilies(id).size());
        // A missing file also yields a negative id, so its existence is tested first to give the
        // more exact status.
        const QString status = !QFile::exists(path) ? QStringLiteral("The system cannot find the file specified.")
            : id < 0                                ? QStringLiteral("The font file could not be read.")
                                                    : QStringLiteral("The operation completed successfully.");
        lines << QStringLiteral("File ............: %1").arg(path);
        lines << QStringLiteral("  Fonts loaded ..: %1").arg(loaded);
        lines << QStringLiteral("  Status ........: %1").arg(status);
    }
    LogLines(QStringLiteral("Initializing Fonts"), lines, 0, 0);
}

// Puts two folders beside the program folder at the front of PATH, where processes started later
// inherit them, and logs each value on the way. If no parent folder can be worked out, PATH stays
// as it was.
void CMainFrame::SetEnvironment()
{
    QString folder = m_services.programFolders().GetProgramFolder();
    const QString path = qEnvironmentVariable("PATH");
    QStringList lines;
    lines << QStringLiteral("Current directory ...: %1").arg(folder);
    // Cuts the trailing slash, so "/opt/kor/console/" becomes "/opt/kor/console". A path with no
    // slash gives -1, which is raised to 0 and leaves an empty text; the test below then rejects
    // it.
    folder.truncate(std::max<qsizetype>(folder.lastIndexOf(QLatin1Char('/')), 0));
    const qsizetype parentEnd = folder.lastIndexOf(QLatin1Char('/'));
    if (parentEnd < 0) {
        lines << QStringLiteral("Invalid directory - contact %1.").arg(m_services.resellerConfig().GetReseller());
        LogLines(QStringLiteral("Setting Environment Variables"), lines, 0, 1);
        return;
    }
    // Keeps the slash, so that the folder names can be appended: "/opt/kor/console" gives
    // "/opt/kor/".
    const QString parent = folder.left(parentEnd + 1);
    const QString perl = parent + QStringLiteral("KOR Perl/bin");
    const QString utilities = parent + QStringLiteral("KOR Utilities");
    lines << QStringLiteral("Parent directory ....: %1").arg(parent);
    lines << QStringLiteral("Perl directory ......: %1").arg(perl);
    lines << QStringLiteral("Utilities directory .: %1").arg(utilities);
    lines << QStringLiteral("Current PATH ........: %1").arg(path);
    // The new folders come first, so their programs are found before others of the same name. Each
    // call adds them once more.
    const QString value = perl + QLatin1Char(':') + utilities + QLatin1Char(':') + path;
    lines << QStringLiteral("Setting PATH to .....: %1").arg(value);
    qputenv("PATH", value.toLocal8Bit());
    // The variable is read back, so the log shows what the environment really holds.
    lines << QStringLiteral("PATH is now .........: %1").arg(qEnvironmentVariable("PATH"));
    LogLines(QStringLiteral("Setting Environment Variables"), lines, 0, 0);
}

// Gives a user without any agents a first set: the agent on this computer under two names, and two
// groups. All the conditions are tested before the first entry is added, so the list is either
// left alone or gets the whole set.
void CMainFrame::CreateLocalAgentDefinitions()
{
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    // An empty list that was not read from the server may hide stored
    // agents, which the save below would replace.
    if (agents.GetAgentCount() != 0 || !agents.IsLoaded())
        return;
    // Only where the agent's service is installed; its state does not matter.
    if (!m_neighbours.services.Open(kAgentService) || !m_neighbours.services.Query(kAgentService))
        return;
    const hostinfo::CHostInfo host;
    // The name is lowered and its first letter raised, so "BUILD01" becomes "Build01". An empty
    // name has no first letter to change.
    QString computer = QString::fromStdString(host.GetComputerName()).toLower();
    if (!computer.isEmpty())
        computer[0] = computer[0].toUpper();
    const QString address
        = host.FirstAddress().empty() ? QStringLiteral("127.0.0.1") : QString::fromStdString(host.FirstAddress());
    const QString port = QString::fromLatin1(kAgentPort);
    agents.AddAgentFields(QStringLiteral("Local"), QStringLiteral("127.0.0.1"), port, {},
        QStringLiteral("KOR agent on this computer"), {}, true, true, kLocalAgentIcon);
    // The groups below refer to this entry by name, so the same text must be used in all three
    // calls. "Local" belongs to neither group.
    agents.AddAgentFields(
        computer, address, port, {}, QStringLiteral("KOR agent on ") + address, {}, true, true, kLocalAgentIcon);
    agents.AddGroupFields(QStringLiteral("My Computers"), { computer }, true);
    agents.AddGroupFields(QStringLiteral("Windows Systems"), { computer }, true);
    // A failed save is logged by the list.
    QString error;
    agents.Save(error);
}

// Offers a password change when the session runs on a default account with the default password.
// An unattended run leaves at once, since the question would wait for an answer nobody gives.
void CMainFrame::CheckDefaultAccount()
{
    if (m_commandLine.IsUnattended())
        return;
    access::CSessionAccount& session = m_services.sessionAccount();
    const registry::Registry& machine = m_services.securityKeys().MachineRegistry();
    const QStringList accounts = access::DefaultAccountNames(machine);
    const QString password = access::DefaultAccountPassword(machine);
    const bool defaultAccount = accounts.contains(session.GetUserName(), Qt::CaseInsensitive);
    // Both the name and the password must match, in either case ignoring upper and lower case. The
    // privilege is tested too, so that nobody is offered a change they may not make.
    if (!defaultAccount || session.GetPassword().compare(password, Qt::CaseInsensitive) != 0
        || !session.HasPrivilege(Privilege::ChangeOwnPassword))
        return;
    const QString text = QStringLiteral("You are using a default KOR account and password. It is\n"
                                        "recommended that you now change your password.\n"
                                        "\n"
                                        "Change password ?");
    if (m_services.messageboxes().ask(QStringLiteral("Security Warning"), text, { BoxButtons::Icon::Warning })
        != BoxAnswer::Yes)
        return;
    access::CChangePasswordDlg dialog(this, m_services.definitionServices(), m_services.authSvrClient(),
        session.GetUserName(), m_services.messageboxes());
    dialog.exec();
}

} // namespace tw::shell
