// The main frame's own commands that need no document window: restart,
// bars, the digital clock, the lock and key dialogs, script logging, the
// home page, and the commands that are kept without an action.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/connections/ui/SecurityKeysDlg.h"
#include "console/core/StringBufferPools.h"
#include "console/display/CellPools.h"
#include "console/guiservices/CLockProgramDlg.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CPrefs.h"
#include "console/settings/PrefsStorage.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/ChildPlacement.h"
#include "console/shell/SingleInstanceApp.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/CMarqueeDlg.h"
#include "console/tools/ui/ClockDlg.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QToolBar>

namespace tw::shell {

namespace main_frame_commands {

void setCheck(QAction& action, bool checked)
{
    action.setEnabled(true);
    // An action has to be checkable before setChecked has any effect on it.
    action.setCheckable(true);
    action.setChecked(checked);
}

} // namespace main_frame_commands

using main_frame_commands::setCheck;

// Registers a handler for each command and, for those shown with a tick, an update handler that
// works out the tick from the bar, window or preference itself. No separate state is kept that
// could drift from what it shows.
void CMainFrame::connectFrameCommands()
{
    m_commands.OnCommand(ID_RESTART_SAME_USER, this, [this] { RestartConsole(true); });
    m_commands.OnCommand(ID_RESTART_NEW_USER, this, [this] { RestartConsole(false); });

    m_commands.OnCommand(ID_VIEW_STATUS_BAR, this, [this] {
        // isHidden tells whether the bar itself was put away, while isVisible would also be false
        // when the frame is not shown. Passing it to setVisible flips the bar: hidden gives true
        // and shows it.
        if (m_wndStatusBar != nullptr)
            m_wndStatusBar->setVisible(m_wndStatusBar->isHidden());
    });
    m_commands.OnUpdateCommand(ID_VIEW_STATUS_BAR,
        [this](QAction& action) { setCheck(action, m_wndStatusBar != nullptr && !m_wndStatusBar->isHidden()); });
    m_commands.OnCommand(ID_VIEW_DISPLAY_BAR, this, &CMainFrame::ToggleDisplayBar);
    m_commands.OnUpdateCommand(ID_VIEW_DISPLAY_BAR, [this](QAction& action) {
        setCheck(action, m_toolbars[kDisplayBar] != nullptr && !m_toolbars[kDisplayBar]->isHidden());
    });

    m_commands.OnCommand(ID_FULL_SIZE, this, [this] {
        if (QMdiSubWindow* child = m_wndMDIClient->activeSubWindow())
            FullSizeChild(*child);
    });

    m_commands.OnCommand(ID_CLOSE_ALL_WINDOWS, this, &CMainFrame::CloseAllWindows);

    m_commands.OnCommand(ID_ALARMS_BANNER, this, &CMainFrame::ToggleStatusWindow);
    m_commands.OnUpdateCommand(
        ID_ALARMS_BANNER, [this](QAction& action) { setCheck(action, IsStatusWindowVisible()); });

    m_commands.OnCommand(ID_DIGITAL_CLOCK, this, &CMainFrame::ToggleClock);
    // The tick follows the preference that ToggleClock flips, not the clock window, so it also
    // changes when no window is used.
    m_commands.OnUpdateCommand(
        ID_DIGITAL_CLOCK, [this](QAction& action) { setCheck(action, m_services.prefs().GetStartupClock()); });

    m_commands.OnCommand(ID_LOCK_PROGRAM, this, &CMainFrame::LockProgram);
    m_commands.OnCommand(ID_SECURITY_KEYS, this, [this] {
        connections::CSecurityKeysDlg dialog(
            this, m_services.authSvrClient(), m_services.securityKeys(), m_services.messageboxes());
        dialog.exec();
    });

    // Script logging: the two trace flags of the preferences.
    const struct {
        int command;
        std::uint32_t bit;
    } traces[] = { { ID_LOG_INCOMING_SCRIPTS, settings::CPrefs::kTraceOutputBit },
        { ID_LOG_OUTGOING_SCRIPTS, settings::CPrefs::kTraceScriptsBit } };
    for (const auto& trace : traces) {
        // The handlers run long after this function has returned, so they capture a copy of the
        // bit and not the reference into the local array.
        const std::uint32_t bit = trace.bit;
        m_commands.OnCommand(trace.command, this, [this, bit] {
            // The comparison is true while the bit is clear, which switches the flag on; once the
            // bit is set it is false and switches it off.
            m_services.prefsStorage().SetTraceFlag((m_services.prefs().GetTraceFlags() & bit) == 0, bit);
        });
        m_commands.OnUpdateCommand(trace.command,
            [this, bit](QAction& action) { setCheck(action, (m_services.prefs().GetTraceFlags() & bit) != 0); });
    }

    m_commands.OnCommand(ID_PRODUCT_HOME_PAGE, this, [this] {
        // Posting lets the command finish before the message is handled. The event must come from
        // the heap, because the event queue takes ownership and deletes it.
        QCoreApplication::postEvent(
            this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::BrowseHomepage), 0, 0));
    });

    // Items the menus carry without an action: the headings "&Main" and
    // "&Logfile" stay enabled, the two report items follow their enable
    // rules. "Pin&g Agent" has no handler and so stays disabled, as do the
    // system-information tools of Windows ("&Windows NT Diagnostics...",
    // "&System Information..."), which this system has not.
    for (int command : { ID_MENU_MAIN, ID_MENU_LOGFILE, ID_REPORTS_CENTRAL_1, ID_REPORTS_CENTRAL_2 })
        m_commands.OnCommand(command, this, [] {});
}

void CMainFrame::RestartConsole(bool sameUser)
{
    // The choice is recorded before the close is queued, so it is in place when the frame goes.
    // The queued call lets the current command handler return before the window closes.
    if (sameUser)
        m_instance.SetRestartAsSameUser(true);
    else
        m_instance.SetRestartAsNewUser(true);
    // The restart itself is ShutDown's, after a normal close.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainFrame::FullSizeChild(QMdiSubWindow& window)
{
    // The place is worked out from the size of the visible MDI area. Without a result the window
    // keeps its size and state.
    const std::optional<QRect> place = FullSizeRect(m_wndMDIClient->viewport()->size(), childEdge());
    if (!place)
        return;
    // The window returns to its normal state first, so that the new geometry is that of a normal
    // window and not of a maximized or minimized one.
    if (window.isMaximized() || window.isMinimized())
        window.showNormal();
    window.setGeometry(*place);
    window.raise();
}

void CMainFrame::CloseAllWindows()
{
    // HTML viewers stay open.
    for (const OpenWindow& open : m_windows.Windows()) {
        if (open.kind != WindowKind::HtmlViewer && open.window != nullptr)
            m_windows.Close(open.window);
    }
    // The sweep comes after the closing, so that arrays handed over by the displays just closed
    // can go now if they are idle. Busy ones wait for a later sweep. The pools are compacted last,
    // when the windows and arrays have given up what they held.
    m_deferred.Sweep();
    display::CompactCellPools();
    RecoverStringBuffers();
}

CMarqueeDlg* CMainFrame::StatusWindow() const
{
    // The cast gives null both when there is no window and when it is of another type.
    return qobject_cast<CMarqueeDlg*>(m_statusWindow.data());
}

bool CMainFrame::IsStatusWindowVisible() const
{
    return m_statusWindow != nullptr && m_statusWindow->isVisible();
}

void CMainFrame::ToggleStatusWindow()
{
    // A window that exists but is hidden counts as closed here, so ShowMarqueeDialog shows it
    // again.
    if (IsStatusWindowVisible()) {
        m_statusWindow->close();
        return;
    }
    ShowMarqueeDialog();
}

void CMainFrame::ToggleDisplayBar()
{
    if (QToolBar* bar = m_toolbars[kDisplayBar])
        bar->setVisible(bar->isHidden());
}

// Flips the start-up clock preference and then brings the clock window into line with it. The
// preference changes in every case, even when the display setting calls for no window here.
void CMainFrame::ToggleClock()
{
    settings::CPrefs& prefs = m_services.prefs();
    const bool open = !prefs.GetStartupClock();
    prefs.SetStartupClock(open);
    const int display = int(prefs.GetValue(settings::kClockDisplay));
    // Only the settings 1 and 2 go on to the window. With 0, for example, the preference has been
    // flipped and no window is opened or closed.
    if (display != 1 && display != 2)
        return;
    if (!open) {
        if (m_clockWindow != nullptr)
            m_clockWindow->close();
        return;
    }
    // The LCD preference is passed only when the window is made; showing an existing window does
    // not pass it again.
    if (m_clockWindow == nullptr)
        m_clockWindow = new tools::CClockDlg(this, m_services.clock(), prefs.IsClockLcd());
    m_clockWindow->showNormal();
    m_clockWindow->raise();
    m_clockWindow->activateWindow();
}

void CMainFrame::LockProgram()
{
    // The name comes from the session account and not from the client, whose registered name can
    // for a time be another than the logged-on user's (KeepAlive.h).
    CLockProgramDlg dialog(this, m_services.authSvrClient(), m_services.sessionAccount().GetUserName(),
        m_services.clock(), m_services.messageboxes());
    dialog.exec();
}

} // namespace tw::shell
