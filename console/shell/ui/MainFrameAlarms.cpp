// The main frame's part in the alarms: it completes the alarms that come
// back from their actions, shows and hides the alarm indicators, brings the
// console to the front and asks the display windows to refresh.

#include "console/shell/ui/CMainFrame.h"

#include "console/alarms/AlarmProcessor.h"
#include "console/alarms/CRaisedAlarm.h"
#include "console/app/ConsoleServices.h"
#include "console/display/DisplayAlarmWindow.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ui/CMarqueeDlg.h"

#include <QCoreApplication>

namespace tw::shell {

void CMainFrame::connectAlarms()
{
    m_messages.On<alarms::CRaisedAlarm>(RegisteredMessage::Return, &CMainFrame::OnAlarmReturn);
    m_commands.OnCommand(ID_OPEN_CONSOLE, this, &CMainFrame::OnOpenConsole);
}

// Ownership of the alarm passes on to the alarm processor; the 0 is just the message's result.
qint64 CMainFrame::OnAlarmReturn(std::unique_ptr<alarms::CRaisedAlarm> raised)
{
    m_services.alarmProcessor().OnAlarmReturn(std::move(raised));
    return 0;
}

void CMainFrame::OnOpenConsole()
{
    // Only the minimized bit is cleared, so a frame that was maximized before comes back
    // maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

quint32 CMainFrame::GetReplyWindow()
{
    return m_services.receivers().add(this);
}

void CMainFrame::ShowMarqueeDialog()
{
    // The window is created on the first call and used again while the pointer is set.
    if (m_statusWindow == nullptr)
        m_statusWindow = new CMarqueeDlg(
            this, m_neighbours.alarms, m_services.prefs(), m_services.clock(), &m_services.settingsStore());
    m_statusWindow->showNormal();
    m_statusWindow->raise();
    m_statusWindow->activateWindow();
}

void CMainFrame::CloseMarqueeDialog()
{
    if (m_statusWindow != nullptr)
        m_statusWindow->close();
}

void CMainFrame::ShowAlarmBrowser()
{
    // Opens rather than toggles, so a report that is already active stays open.
    OpenAlarmReport();
}

void CMainFrame::RestoreUserInterface()
{
    activateWindow();
    // Running the command through the router reaches OnOpenConsole, which connectAlarms has
    // registered, so both ways of restoring the frame do the same steps.
    m_router.Execute(ID_OPEN_CONSOLE);
}

void CMainFrame::RefreshDisplays(const QString& alarmTitle)
{
    const QEvent::Type type = MessageRegistry::type(RegisteredMessage::DspRefreshByAlarm);
    for (const OpenWindow& open : m_windows.Windows(WindowKind::Display)) {
        if (!open.window)
            continue;
        // Each window gets an event and a record of its own, since a handler may take the record
        // out of its event.
        RegisteredMessageEvent refresh(type, 0, 0, std::make_unique<display::AlarmRefreshRecord>(alarmTitle));
        // sendEvent delivers at once, so the event can live on the stack and the displays have
        // been notified when this method returns.
        QCoreApplication::sendEvent(open.window.data(), &refresh);
    }
}

} // namespace tw::shell
