// The display grid view's refresh countdown: once a second the frame's
// interval bar follows the seconds counted towards the next refresh, or
// blinks while a scheduled start is awaited, and the refresh starts when it
// falls due, or at once when an alarm asks for it.

#include "console/display/ui/CDspGridView.h"

#include "console/base/Clock.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ui/MainFrameNeighbours.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tw::display {

qint64 CDspGridView::OnOneSecond(qint64, qint64)
{
    // A refresh that waits for every agent's link is tried every second.
    if (m_bConnectedAgentList && m_bRefreshPostponed) {
        StartRefresh(false, false);
        return 0;
    }
    if (!m_bCountdown || m_clock == nullptr)
        return 0;
    const int perlQueue = m_threads != nullptr ? m_threads->GetQueueCount(shell::BackgroundThreads::Perl) : 0;
    const CountdownTick tick = CountdownSecond({ m_nSeconds, m_nRefreshInterval, m_nRefreshNext, m_tScheduledStart },
        m_clock->now().toSecsSinceEpoch(), perlQueue);
    m_nSeconds = tick.next.seconds;
    m_nRefreshNext = tick.next.refreshNext;
    m_tScheduledStart = tick.next.scheduledStart;
    PostRefreshProgress(tick.progress);
    if (tick.refresh)
        StartRefresh(false, false);
    return 0;
}

void CDspGridView::PostRefreshProgress(std::uint32_t seconds)
{
    // The bar is the frame's; the view's own "DspStatus" steps its state.
    if (CaptionWindow() == this)
        return;
    QCoreApplication::postEvent(CaptionWindow(),
        new shell::RegisteredMessageEvent(
            shell::MessageRegistry::type(shell::RegisteredMessage::DspStatus), 0, qint64(seconds)));
}

void CDspGridView::RefreshByAlarm(const QString& alarmTitle)
{
    if (m_alarm != nullptr && m_alarm->GetTitle() == alarmTitle)
        RefreshNow();
}

} // namespace tw::display
