// The display grid view's agent connection pairs: opening one, the status
// and error records their threads post, the reconnection after an error, and
// the statistics snapshot of all pairs.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/CommsErrorReport.h"
#include "console/agentlinks/CommsStatistics.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/CCommsStatisticsDlg.h"
#include "console/settings/CSettingsStore.h"

#include <algorithm>

namespace tw::display {

// Prepares the sending side of a pair and queues its connect, both for a new connection and for a
// reopening from OnCommsError. The index must be the agent's position in the list, as status and
// error records bring it back as their context. The receiving side is left alone until
// OnCommsStatus reports the link connected.
void CDspGridView::OpenAgentConnection(connections::CAgentConnection& send, connections::CAgentConnection&,
    const connections::CAgentDefinition& agent, int index, std::chrono::milliseconds delay)
{
    send.Reset();
    send.SetContext(std::uint32_t(index));
    send.SetAgent(agent, m_definition.GetTitle());
    // Such a view still gets the context and the agent definition set, but no standing connection
    // is started.
    if (m_bNoAgentScripts || m_nDisplayType == kPing)
        return;
    // Read by the connection's thread once the connect is queued.
    send.SetAutoReconnect(true);
    send.SetErrorContext(std::uint32_t(index));
    send.SetReconnectDelay(std::uint32_t(delay.count()));
    // Comes back in the error records as lparam, where OnCommsError uses it to drop those of
    // replaced connections.
    send.SetErrorLParam(m_nInstance);
    send.SetParentWindow(m_nReceiverId);
    send.SetNotify(true);
    send.ConnectAutoReconnect(m_nReceiverId, 0, m_nInstance, RequestTitle());
    // Follows the connect, so the identity is asked for on a link whose connect is already queued.
    send.SendIdentity(m_nReceiverId, 0, 0, RequestTitle());
}

// Handles a link's change of state. The icon is scheduled before the check, so even a record that
// is then dropped brings it up to date.
void CDspGridView::OnCommsStatus(std::unique_ptr<connections::CCommsStatus> status)
{
    ScheduleLinkStateIcon();
    connections::CAgentConnection* send = GetSendConnection(int(status->context));
    // A record of replaced connections, or of an index the view never gave,
    // changes nothing.
    if (SerialInstance(status->lparam) != m_nInstance || send == nullptr)
        return;
    // Receiving starts here, once the link is up. Both sides learn whether the agent uses Unicode
    // before the receive loop is queued, so the loop does not start with an old setting.
    if (status->state == connections::kLinkConnected) {
        connections::CAgentConnection& receive = *GetReceiveConnection(int(status->context));
        send->SetUnicodeAgent(status->unicodeAgent);
        receive.SetUnicodeAgent(status->unicodeAgent);
        receive.QueueReceiveLoop(m_nReceiverId, 0, *send);
    }
    // Reached for the other states too, so a Machines display also shows links that are not
    // connected.
    ShowBuiltInStatus(*status);
    ScheduleRepaint();
}

// Handles a link's failure in a fixed order: show it in the rows, log it if the rule says so, stop
// the thread's own retries, then perhaps reopen the pair.
void CDspGridView::OnCommsError(std::unique_ptr<connections::CCommsErrorReport> report)
{
    ScheduleLinkStateIcon();
    const int index = int(report->context);
    connections::CAgentConnection* send = GetSendConnection(index);
    if (SerialInstance(report->lparam) != m_nInstance || send == nullptr)
        return;
    // The agent's rows show the failure: a custom display's agent has none.
    if (m_nDisplayType == kCustom)
        FeedFormat(std::uint32_t(index), {});
    else
        ShowBuiltInError(std::uint32_t(index), report->statusText);

    const connections::CAgentDefinition& agent = m_pAgents[std::size_t(index)];
    // The status text and the reconnect settings together decide the kind of error, whether it is
    // logged, and whether and after what delay the pair is reopened.
    const CommsErrorRule rule = RuleForCommsError(report->statusText, m_reconnect);
    if (rule.log) {
        LogLines(CommsErrorTitle(m_strDisplayName, report->statusText),
            CommsErrorLines(
                rule.kind, { agent.GetTitle(), agent.GetAddress(), agent.GetPort(), agent.GetDescription() }),
            kLogErrors, rule.statusIcon);
    }
    // Must come before the reopening: OpenAgentConnection switches automatic reconnection on
    // again, and doing this afterwards would switch it off for the new connect.
    if (rule.kind != CommsErrorKind::Other)
        send->SetAutoReconnect(false);
    if (rule.reopen) {
        OpenAgentConnection(*send, *GetReceiveConnection(index), agent, index, rule.delay);
        // Asks the reopened agent for its data at once, unless the view holds back its initial
        // refresh.
        if (!m_bSuppressInitialRefresh)
            RequestAgentData(index, false);
    }
    ScheduleRepaint();
}

// Takes a snapshot with one entry per agent, in list order. An agent without connections still
// gets an entry, holding its title and default values.
connections::CCommsStatistics CDspGridView::BuildCommsStatistics() const
{
    using connections::CutStatisticsText;
    connections::CCommsStatistics statistics;
    statistics.windowTitle = CutStatisticsText(RequestTitle(), connections::kStatisticsCaptionLimit);
    // Without a clock the connect time stands in for the present, which makes the elapsed time 0.
    const std::int64_t now = m_clock != nullptr ? m_clock->now().toSecsSinceEpoch() : m_tConnected;
    // Guards against a clock set back: 10 seconds before the connect time gives 0, where the
    // unsigned cast of -10 would give 4294967286.
    statistics.elapsedSeconds = std::uint32_t(std::max<std::int64_t>(now - m_tConnected, 0));
    for (std::size_t i = 0; i < m_pAgents.size(); ++i) {
        connections::CCommsStatisticsEntry entry;
        entry.title = CutStatisticsText(m_pAgents[i].GetTitle());
        if (const connections::CAgentConnection* send = GetSendConnection(int(i))) {
            QString text;
            // GetState also fills text, so it has to run before the status text is taken from it.
            entry.state = connections::StatisticsStateOf(send->GetLink().GetState(text));
            entry.statusText = CutStatisticsText(text);
            // Address and port come from the link's own definition, not from the view's agent
            // list.
            const connections::CAgentDefinition& served = send->GetLink().GetAgentDefinition();
            entry.address = CutStatisticsText(served.GetAddress());
            entry.port = CutStatisticsText(served.GetPort());
            const connections::CConnectionThread::SendStatistics sent = send->GetSendStatistics();
            entry.sentPackets = sent.packets;
            entry.queueLength = sent.queueLength;
            entry.sentBytes = sent.bytes;
            entry.sentWireBytes = sent.wireBytes;
        }
        if (const connections::CAgentConnection* receive = GetReceiveConnection(int(i))) {
            const connections::CConnectionThread::ReceiveStatistics received = receive->GetReceiveStatistics();
            entry.receivedPackets = received.packets;
            entry.receivedBytes = received.bytes;
            entry.receivedWireBytes = received.wireBytes;
        }
        statistics.entries.append(entry);
    }
    return statistics;
}

// Null as long as OnMonitor has not made the window.
CCommsStatisticsDlg* CDspGridView::GetStatisticsWindow() const
{
    return m_statisticsWnd.data();
}

// Opens the statistics window or brings the existing one to the front, so repeated calls do not
// pile up windows.
qint64 CDspGridView::OnMonitor(qint64, qint64)
{
    if (m_statisticsWnd == nullptr && m_clock != nullptr) {
        // The window gets a first snapshot and a callback for fresh ones. The callback captures
        // this view, so it must not be called once the view is gone.
        m_statisticsWnd = new CCommsStatisticsDlg(
            this, m_settings, *m_clock, BuildCommsStatistics(), [this] { return BuildCommsStatistics(); });
    }
    // Without a clock no window is made, though one that already exists is still shown.
    if (m_statisticsWnd == nullptr)
        return 0;
    // Brings a minimised window back to normal size before it is raised and activated.
    m_statisticsWnd->showNormal();
    m_statisticsWnd->raise();
    m_statisticsWnd->activateWindow();
    return 0;
}

} // namespace tw::display
