// The main frame's saved sessions and alarm status: applying a session,
// its stress test, the alarm bar's text and its history for web publishing, the alarm
// report toggle and the banner's appearance.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/WindowTiling.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/shell/ui/CStressTestSessionDlg.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>

namespace tw::shell {

// Messages arrive through m_messages and menu commands through m_commands. The lambdas read
// m_wndMDIClient when a command runs, not here, so the client need only exist by then.
void CMainFrame::connectSessionMessages()
{
    m_messages.On(RegisteredMessage::ApplyConfig, &CMainFrame::OnApplyConfig);
    m_messages.On(RegisteredMessage::NewData, &CMainFrame::OnNewData);
    m_messages.On(RegisteredMessage::WebPublish, &CMainFrame::OnWebPublish);
    m_messages.On(RegisteredMessage::ShowAlarmList, &CMainFrame::OnShowAlarmList);
    m_messages.On(RegisteredMessage::Appearance, &CMainFrame::OnAppearance);
    m_commands.OnCommand(ID_WINDOW_CASCADE, this, [this] { m_wndMDIClient->cascadeSubWindows(); });
    m_commands.OnCommand(ID_WINDOW_TILE, this, [this] { TileChildren(TileDirection::Horizontal); });
    m_commands.OnCommand(ID_STRESS_TEST_SESSION, this, &CMainFrame::OnStressTestSession);
}

// The dialog applies the user's own sessions by their index in the list,
// so every title goes in, each with the run right its session gives.
void CMainFrame::OnStressTestSession()
{
    std::vector<SavedSessionChoice> choices;
    const QStringList titles = m_neighbours.sessions.GetTitles();
    for (int index = 0; index < titles.size(); ++index) {
        // A session that can't be read still gets an entry, with no access list, because leaving
        // it out would shift every later index in the dialog.
        const std::optional<SessionDefinition> session = m_neighbours.sessions.GetSession(0, index);
        choices.push_back({ titles[index], session ? session->access : QStringList() });
    }
    CStressTestSessionDlg dialog(this, choices, m_services.sessionAccount(), m_services.messageboxes());
    dialog.DoModal();
}

// Runs in a fixed order: look the session up, close old displays, open its own, then full screen
// and arrangement. Both refusals come before m_currentSession or any window changes.
qint64 CMainFrame::OnApplyConfig(qint64, qint64 lParam)
{
    const ui::CBusyCursor busy;
    const DefinitionLocator locator = DefinitionLocator::FromParam(lParam);
    if (refuseFavourite(locator))
        return 0;
    std::optional<SessionDefinition> session = m_neighbours.sessions.GetSession(locator.source, locator.index);
    if (!session)
        return 0;
    m_currentSession = *session;
    // Shift held down keeps the open displays.
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) {
        // Closing comes before the new displays are created, otherwise this loop would close those
        // too.
        for (const OpenWindow& display : m_windows.Windows(WindowKind::Display)) {
            if (display.window != nullptr)
                m_windows.Close(display.window);
        }
    }
    const QEvent::Type createDisplay = MessageRegistry::type(RegisteredMessage::CreateDisplay);
    for (const display::CSavedDisplay& saved : m_currentSession.displays) {
        // sendEvent delivers at once, so each display has been handled before the arrangement
        // below. The event can live on the stack and owns its own copy of the record.
        RegisteredMessageEvent open(createDisplay, kCreateFromRecord, 0, std::make_unique<SavedDisplayRecord>(saved));
        QCoreApplication::sendEvent(this, &open);
    }
    if (m_currentSession.flags == SessionDefinition::kFullScreen)
        m_router.Execute(ID_FULL_SCREEN);
    // Read after the displays are created, so it reflects them. It is null when no window is
    // active, which the maximise case has to check.
    QMdiSubWindow* active = m_wndMDIClient->activeSubWindow();
    switch (m_currentSession.arrangement) {
    case SessionDefinition::kCascade:
        m_wndMDIClient->cascadeSubWindows();
        break;
    case SessionDefinition::kTile:
        TileChildren(TileDirection::Horizontal);
        break;
    case SessionDefinition::kFullSize:
        m_router.Execute(ID_FULL_SIZE);
        break;
    case SessionDefinition::kMaximise:
        if (active != nullptr)
            active->showMaximized();
        break;
    default:
        break;
    }
    if (m_currentSession.cycling != 0)
        LogNotPartOfBuild(QStringLiteral("The display cycler"));
    return 0;
}

QStringList CMainFrame::AlarmStatusLines(qsizetype outstanding)
{
    const MarqueeLines shown = OutstandingAlarmLines(outstanding);
    return shown.lines.first(shown.clockLine);
}

qint64 CMainFrame::OnNewData(qint64, qint64 lParam)
{
    // A repeat adds nothing to the bar or the history.
    if (lParam == kAlarmsRepeated)
        return 0;
    QStringList lines = AlarmStatusLines(m_neighbours.alarms.GetOutstandingCount());
    const QString first = lines.first();
    // Taken before the blank line is appended, so it is that line's index: two status lines sit at
    // 0 and 1, and the clock gets 2.
    const int clockLine = int(lines.size());
    lines << QString();
    m_wndAlarmBar->Marquee().SetLines(lines, clockLine, true);
    m_wndAlarmBar->UpdateMarqueeTimer();
    m_alarmHistory.append(first);
    // The oldest lines go from the front, so the history never leaves here longer than
    // kAlarmHistoryLines.
    if (m_alarmHistory.size() > kAlarmHistoryLines)
        m_alarmHistory.remove(0, m_alarmHistory.size() - kAlarmHistoryLines);
    m_neighbours.webPublisher.SetAlarmHistory(m_alarmHistory);
    return 0;
}

// Hands over the history as it stands, without adding a line as OnNewData does.
qint64 CMainFrame::OnWebPublish(qint64, qint64)
{
    m_neighbours.webPublisher.SetAlarmHistory(m_alarmHistory);
    return 0;
}

qint64 CMainFrame::OnShowAlarmList(qint64, qint64)
{
    m_router.Execute(ID_ALARMS);
    return 0;
}

qint64 CMainFrame::OnAppearance(qint64, qint64)
{
    if (m_statusWindow == nullptr)
        return 0;
    const QEvent::Type appearance = MessageRegistry::type(RegisteredMessage::Appearance);
    // findChildren also goes through nested children, but leaves out the status window itself.
    // Each child gets an event of its own, so no state carries over from one to the next.
    for (QWidget* child : m_statusWindow->findChildren<QWidget*>()) {
        RegisteredMessageEvent event(appearance, 0, 0);
        QCoreApplication::sendEvent(child, &event);
    }
    return 0;
}

} // namespace tw::shell
