// The display grid view's refresh countdown: once a second the frame's
// interval bar follows the seconds counted towards the next refresh, or
// blinks while a scheduled start is awaited; an alarm may ask for a refresh
// at once.

#include "console/display/ui/CDspGridView.h"

#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/display/ScheduledStart.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace tw::display {

bool CDspGridView::IsCountingDown() const
{
    return m_bRefreshes && m_nRefreshInterval > 0 && !m_astrAgents.isEmpty() && !m_bPlayback;
}

qint64 CDspGridView::OnOneSecond(qint64, qint64)
{
    if (!IsCountingDown())
        return 0;
    if (m_tScheduledStart != 0 && m_clock != nullptr) {
        // The bar blinks full and empty until the start comes.
        m_nSeconds = m_nSeconds == 0 ? 1 : 0;
        PostRefreshProgress(m_nSeconds == 1 ? m_nRefreshInterval : 0);
        const std::int64_t now = m_clock->now().toSecsSinceEpoch();
        if (m_tScheduledStart <= now) {
            m_tScheduledStart = MoveScheduledStart(m_tScheduledStart, m_nRefreshInterval, now + 1);
            OnRefreshDue();
        }
        return 0;
    }
    ++m_nSeconds;
    PostRefreshProgress(std::min(m_nSeconds, m_nRefreshInterval));
    if (m_nSeconds >= m_nRefreshInterval) {
        m_nSeconds = 0;
        OnRefreshDue();
    }
    return 0;
}

void CDspGridView::PostRefreshProgress(std::uint32_t seconds)
{
    QCoreApplication::postEvent(CaptionWindow(),
        new shell::RegisteredMessageEvent(
            shell::MessageRegistry::type(shell::RegisteredMessage::DspStatus), 0, qint64(seconds)));
}

void CDspGridView::RefreshByAlarm(const QString& alarmTitle)
{
    if (m_alarm == nullptr || m_alarm->GetTitle() != alarmTitle)
        return;
    m_nSeconds = 0;
    OnRefreshDue();
}

void CDspGridView::OnRefreshDue()
{
    // A refresh starts by taking the display's outstanding alarms; its end
    // cancels those it did not raise again.
    m_nReplies = 0;
    if (m_alarms != nullptr)
        m_alarms->GetDisplayAlarms(m_nDisplayId, m_auAlarmIds, m_auAlarmStamps);
    // The refresh cycle that sends the requests comes with the agent
    // connections of a display; until then the countdown only starts over,
    // which the log says once per display.
    if (m_bRefreshDueLogged)
        return;
    m_bRefreshDueLogged = true;
    LogLines(
        m_strDisplayName, { QStringLiteral("A refresh is due; display refreshes are not part of this build.") }, 0, 1);
}

} // namespace tw::display
