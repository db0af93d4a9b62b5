// The main frame's alarm report window: opened on first use, then only
// shown and put away, and the "Alarms" command that toggles it.

#include "console/shell/ui/CMainFrame.h"

#include "console/alarms/ui/CAlarmFrame.h"
#include "console/app/ConsoleServices.h"
#include "console/shell/CommandLine.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QMdiSubWindow>

namespace tw::shell {

void CMainFrame::connectAlarmReportCommand()
{
    m_commands.OnCommand(ID_ALARMS, this, &CMainFrame::ToggleAlarmReport);
}

// Searches the list of open windows on each call instead of keeping a pointer that could go stale.
// Null when no alarm report is listed.
alarms::CAlarmFrame* CMainFrame::AlarmReport() const
{
    for (const OpenWindow& open : m_windows.Windows(WindowKind::Alarms)) {
        if (auto* report = dynamic_cast<alarms::CAlarmFrame*>(open.window.data()))
            return report;
    }
    return nullptr;
}

alarms::CAlarmFrame* CMainFrame::OpenAlarmReport()
{
    alarms::CAlarmFrame* report = AlarmReport();
    if (report == nullptr) {
        const alarms::AlarmReportContext context { m_neighbours.alarms, m_windows, *this, m_services.settingsStore(),
            m_services.clock(), m_services.messageboxes(), m_commandLine.IsSet(CCommandLine::kSimpleUiFlag) };
        // The context is needed just for a new window. When none can be made the caller gets null.
        const Result<alarms::CAlarmFrame*> made
            = OpenDocument<alarms::CAlarmFrame>(WindowKind::Alarms, QString(), context, m_services.commandTexts());
        if (!made)
            return nullptr;
        report = *made;
    }
    // A report found in the list may be hidden or behind others, so it is shown in the same way as
    // a new one.
    if (auto* child = qobject_cast<QMdiSubWindow*>(report->parentWidget())) {
        m_wndMDIClient->ShowSubWindow(*child);
        report->repaint();
    }
    return report;
}

// Closes the report only when it is the active window and can be seen. A report that is minimized
// or behind another window is brought forward instead.
void CMainFrame::ToggleAlarmReport()
{
    alarms::CAlarmFrame* report = AlarmReport();
    const QMdiSubWindow* active = m_wndMDIClient->activeSubWindow();
    // The null test on `active` comes first, because a report without a parent would otherwise
    // compare equal to it and the calls after that would use a null pointer.
    if (report != nullptr && active != nullptr && active == report->parentWidget() && active->isVisible()
        && !active->isMinimized()) {
        CloseAlarmReport();
        return;
    }
    OpenAlarmReport();
}

void CMainFrame::CloseAlarmReport()
{
    if (alarms::CAlarmFrame* report = AlarmReport())
        report->close();
}

} // namespace tw::shell
