// The display grid view's refresh: its agents and their connection pairs,
// one refresh and the request of each agent, refresh now, and the three
// refresh states.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agents/AgentDefinitions.h"
#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/display/DisplayService.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspCaption.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/DspScriptSteps.h"
#include "console/messages/RegisteredMessageList.h"
#include "console/scripts/InputField.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/shell/AlarmProcessor.h"
#include "console/shell/SessionWindowStatus.h"
#include "console/shell/ui/AgentConnectionList.h"

#include <QItemSelectionModel>

#include <utility>

namespace tw::display {

namespace cdsp_grid_view_refresh {

// Asks a display's agents for data, once per refresh, over one send and one receive connection per
// agent. Choosing agents rebuilds the connections under a new instance number, and each request
// carries a serial made of that instance and the refresh number, by which the reply code tells old
// replies from current ones. The busy flag keeps a refresh from starting inside a script step that
// is still pumping events. The states running, paused and stopped decide, together with the
// interval, whether the countdown to the next refresh runs. The server timer period of 600,000 ms
// is ten minutes.
constexpr int kServerTimerMs = 600'000;
// The frame's state icons.
constexpr int kIconRunning = 619;
constexpr int kIconRunningPlayback = 875;
constexpr int kIconPaused = 617;
constexpr int kIconStopped = 618;

std::uint32_t MessageIndex(shell::RegisteredMessage message)
{
    return std::uint32_t(message);
}

} // namespace cdsp_grid_view_refresh

// An index outside the array gives null, so the reply code can pass an index that came back from
// an agent and test the pointer. The view keeps ownership of the connection.
connections::CAgentConnection* CDspGridView::GetSendConnection(int index) const
{
    return index >= 0 && index < int(m_sendConnections.size()) ? m_sendConnections[std::size_t(index)].get() : nullptr;
}

connections::CAgentConnection* CDspGridView::GetReceiveConnection(int index) const
{
    return index >= 0 && index < int(m_recvConnections.size()) ? m_recvConnections[std::size_t(index)].get() : nullptr;
}

QString CDspGridView::RequestTitle() const
{
    // UpdateTitle marks the caption while a repaint is pending; the mark is taken off here so that
    // it does not travel with the request.
    return ClearRepaintMark(CaptionWindow()->windowTitle());
}

// Replaces the agent set. One index names the same agent in m_pAgents, m_astrAgents and both
// connection arrays, so all of them are rebuilt together here.
void CDspGridView::SetAgents(const QStringList& names, bool refresh)
{
    m_pAgents = m_agentDefinitions != nullptr ? m_agentDefinitions->GetSelectedAgents(names)
                                              : std::vector<connections::CAgentDefinition>();
    m_astrAgents.clear();
    for (const connections::CAgentDefinition& agent : m_pAgents)
        m_astrAgents.append(agent.GetTitle());
    // StartRefresh counts up before it tests the counter, so -1 makes the first refresh of the new
    // agents loop 0, the loop in which first-only pre-processing runs.
    m_nLoopCounter = -1;
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
        frame->GetStatusBar().SetAgentsSelected(int(m_astrAgents.size()));
    if (m_pSessionEntry != nullptr)
        m_pSessionEntry->SetAgentsAsked(std::int32_t(m_astrAgents.size()));
    m_format.Clear();
    RefreshGrid();

    CloseConnections();
    // The old connections are closed by now. With a new instance in the serials, replies still on
    // their way from them are classed as stale.
    m_nInstance = m_displays.NextInstance();
    m_tConnected = m_clock != nullptr ? m_clock->now().toSecsSinceEpoch() : 0;
    if (m_connections != nullptr) {
        // Both arrays are complete before the first connection opens, so an index given to
        // OpenAgentConnection already has its send and receive entry.
        for (std::size_t i = 0; i < m_pAgents.size(); ++i) {
            m_sendConnections.push_back(std::make_unique<connections::CAgentConnection>(*m_connections));
            m_recvConnections.push_back(std::make_unique<connections::CAgentConnection>(*m_connections));
        }
        for (std::size_t i = 0; i < m_pAgents.size(); ++i)
            OpenAgentConnection(
                *m_sendConnections[i], *m_recvConnections[i], m_pAgents[i], int(i), std::chrono::milliseconds(0));
    }
    if (m_nDisplayType == kCustom)
        PrepareScripts();
    OnAgentsSet();
    m_nSeconds = 0;
    UpdateCountdownFlag();
    if (refresh)
        StartRefresh(false, false);
}

void CDspGridView::PrepareScripts()
{
    if (m_scripts == nullptr)
        return;
    const customdisplay::CCusDspDef& d = m_definition;
    m_scripts->Prepare(d.GetMainScriptNT(), d.GetMainScriptUNIX(), d.GetMainScriptVMS(), d.GetMainScriptAS400(),
        d.GetMainScriptMVS(), d.GetMainScriptTandem(), d.GetSealNT(), d.GetSealUNIX(), d.GetSealVMS(), d.GetSealAS400(),
        d.GetSealMVS(), d.GetSealTandem(), d.GetTitle());
    // "SV" (the agents) first, then the parameters; a parameter that is one
    // of the definition's fields keeps its type, so a password stays masked
    // in every trace of the scripts.
    std::vector<scripts::CInputField> fields(1);
    fields.front().SetCode(QStringLiteral("SV"));
    fields.front().SetTitle(QStringLiteral("Agents"));
    // Agents titled A and B give the value "A, B". The list must be the new one by now, which is
    // why SetAgents calls this only after rebuilding it.
    fields.front().SetValue(m_astrAgents.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < m_astrParamNames.size(); ++i) {
        scripts::CInputField field;
        for (int f = 0; f < d.GetFieldCount(); ++f) {
            if (d.GetField(f).GetCode() == m_astrParamNames.at(i)) {
                field = d.GetField(f);
                break;
            }
        }
        // The copied field brings the definition's own title and value along. These setters put
        // the display's current ones in their place; a title or value list that is too short
        // yields an empty text.
        field.SetCode(m_astrParamNames.at(i));
        field.SetTitle(m_astrParamTitles.value(i));
        field.SetValue(m_astrParamValues.value(i));
        fields.push_back(field);
    }
    m_scripts->AddInputFields(fields);
}

void CDspGridView::CloseConnections()
{
    // Reconnecting is switched off for the whole set before the first close, so that a link going
    // down here is not brought up again.
    for (const auto& send : m_sendConnections)
        send->SetAutoReconnect(false);
    for (std::size_t i = 0; i < m_sendConnections.size(); ++i) {
        m_recvConnections[i]->QueueClose(0, 0, 0);
        m_sendConnections[i]->Close(0, 0, 0);
    }
    // Their threads may still be ending their last packet: the main frame
    // deletes the arrays once they are idle.
    if (m_deferConnections) {
        if (!m_sendConnections.empty())
            m_deferConnections(std::make_unique<shell::AgentConnectionList>(std::move(m_sendConnections)));
        if (!m_recvConnections.empty())
            m_deferConnections(std::make_unique<shell::AgentConnectionList>(std::move(m_recvConnections)));
    }
    // Without a defer callback this destroys the connections here; with one they have already been
    // handed over, and the clear leaves both arrays in a known empty state.
    m_sendConnections.clear();
    m_recvConnections.clear();
    m_mapAgentServerType.clear();
}

// A failed link counts as settled, so an unreachable agent does not hold pre-processing back. With
// no connections the answer is true.
bool CDspGridView::AllLinksSettled() const
{
    for (const auto& send : m_sendConnections) {
        const int state = send->GetLink().GetStateOnly();
        if (state != connections::kLinkConnected && state != connections::kLinkFailed)
            return false;
    }
    return true;
}

void CDspGridView::StartRefresh(bool secondForm, bool selectedOnly)
{
    using namespace cdsp_grid_view_refresh;
    if (m_bBusy) {
        // A script step of this display is pumping events; the countdown or
        // the command comes again.
        LogLine(m_strDisplayName, QStringLiteral("A refresh was skipped: the display was busy with the last one."),
            kLogTrace, kStatusTraceNote);
        return;
    }
    // The body is a lambda so that its BusyScope ends before TakeWaitingReplies, which takes
    // nothing while the flag is set. The early return inside leaves only the lambda, so waiting
    // replies are taken in that case too.
    [this, secondForm, selectedOnly] {
        const BusyScope busy(m_bBusy);
        ++m_wRefreshNumber;
        ++m_nLoopCounter;
        if (m_alarms != nullptr)
            m_alarms->GetDisplayAlarms(m_nDisplayId, m_auAlarmIds, m_auAlarmStamps);
        // An events display keeps its reply count from one refresh to the next; the other types
        // start again at 0.
        if (m_nDisplayType != kEvents) {
            m_nReplies = 0;
            if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
                frame->GetStatusBar().SetRepliesReceived(0);
        }
        if (m_pSessionEntry != nullptr) {
            m_pSessionEntry->SetAgentsAsked(std::int32_t(m_astrAgents.size()));
            m_pSessionEntry->SetAgentsResponded(0);
            m_pSessionEntry->SetRefreshTime();
        }
        // Loop 0 always qualifies. With the first-only flag set, loops 1, 2 and later go straight
        // to the requests.
        if (m_bPreProcessing && (m_nLoopCounter == 0 || !m_bPreProcessFirstOnly)) {
            if (m_bConnectedAgentList && !AllLinksSettled()) {
                // Tried again every second until every link has settled.
                --m_wRefreshNumber;
                // Taking both counters back makes the retry the same refresh: a postponed loop 0
                // returns to -1 and comes up as 0 again, so a first-only step is not lost.
                --m_nLoopCounter;
                m_bRefreshPostponed = true;
                return;
            }
            m_bRefreshPostponed = false;
            if (m_scriptSteps != nullptr)
                m_scriptSteps->RunPreProcessing();
        }
        QStringList selected;
        // Agents are matched by the text in column 0 of the selected rows. With nothing selected
        // the list stays empty and a selected-only refresh asks no agent.
        if (selectedOnly && selectionModel() != nullptr) {
            for (const QModelIndex& row : selectionModel()->selectedRows())
                selected.append(m_format.GetCellText(row.row(), 0).toString());
        }
        for (int i = 0; i < int(m_sendConnections.size()); ++i) {
            if (!selectedOnly || selected.contains(m_pAgents[std::size_t(i)].GetTitle()))
                RequestAgentData(i, secondForm);
        }
    }();
    // Takes the replies queued while the body was busy, then carries out a close that was asked
    // for in the meantime, so nothing should use the view after this call.
    TakeWaitingReplies();
}

// A built-in display asks directly, a custom one without agent scripts answers itself, and a
// custom one with scripts must know the agent's type first.
void CDspGridView::RequestAgentData(int index, bool secondForm)
{
    using namespace cdsp_grid_view_refresh;
    connections::CAgentConnection* send = GetSendConnection(index);
    if (send == nullptr)
        return;
    const std::uint32_t serial = MakeRequestSerial(m_wRefreshNumber, m_nInstance);
    if (m_nDisplayType != kCustom) {
        RequestBuiltInData(*send, secondForm, serial);
        return;
    }
    if (m_bNoAgentScripts) {
        // As if the agent had answered with nothing.
        auto reply = std::make_unique<connections::CScriptOutputReply>();
        reply->connection = std::uint32_t(index);
        // The made-up reply carries the current serial, so it is counted and shown like a real one
        // and can still go through post-processing.
        reply->instance = serial;
        OnAgentReply(std::move(reply));
        return;
    }
    const QString title = RequestTitle();
    // Type 0 means not known yet. OnServerType stores the answer and calls this method again,
    // which then gets past this test once the type is no longer 0.
    if (send->GetAgentType() == 0) {
        send->RequestOpcode22(m_nReceiverId, MessageIndex(shell::RegisteredMessage::ServerType), serial, title);
        return;
    }
    send->DiscardQueue();
    // The script goes out once per connection; later refreshes ask only for results.
    // LoadDefinition clears the flag, so a changed definition is sent again.
    if (!send->IsScriptSent() && (send->GetAgentType() & kScriptAgentTypes) != 0 && m_scripts != nullptr) {
        send->SendScript(
            QStringLiteral("%1 (%2: Main)").arg(m_strDisplayName, m_pAgents[std::size_t(index)].GetTitle()), *m_scripts,
            serial, m_definition.GetEditableFlag() != 0);
        send->SetScriptSent(true);
    }
    if (m_scripts != nullptr)
        send->RequestResults(m_nReceiverId, MessageIndex(shell::RegisteredMessage::DisplayData), *m_scripts, serial,
            std::uint32_t(m_nLoopCounter), title);
}

void CDspGridView::RefreshNow()
{
    if (m_nRefreshInterval != 0) {
        // The count starts over, so a refresh by hand is not followed too soon by the automatic
        // one.
        m_nSeconds = 0;
        PostRefreshProgress(0);
        UpdateCountdownFlag();
    }
    StartRefresh(false, false);
}

void CDspGridView::OnRefreshNow()
{
    // The command empties the grid at once, whereas OnDspRefresh leaves the old rows in place
    // until replies arrive.
    m_format.Clear();
    RefreshGrid();
    RefreshNow();
}

qint64 CDspGridView::OnDspRefresh(qint64, qint64)
{
    RefreshNow();
    return 0;
}

qint64 CDspGridView::OnDspStatus(qint64, qint64)
{
    switch (SteppedRefreshState(m_nRefreshState)) {
    case kRefreshRunning:
        StartRefreshCycle();
        break;
    case kRefreshPaused:
        PauseRefreshCycle();
        break;
    default:
        StopRefreshCycle();
        break;
    }
    return 0;
}

void CDspGridView::UpdateCountdownFlag()
{
    m_bCountdown = CountdownFlag(m_bRefreshes, m_nRefreshInterval, m_nRefreshState, m_bCountdown);
}

void CDspGridView::StartRefreshCycle()
{
    using namespace cdsp_grid_view_refresh;
    if (m_nRefreshState == kRefreshRunning)
        return;
    m_nRefreshState = kRefreshRunning;
    // Without agents there is nothing to refresh, so no countdown runs even when an interval is
    // set.
    if (m_astrAgents.isEmpty())
        m_bCountdown = false;
    else
        UpdateCountdownFlag();
    m_serverTimer.start(kServerTimerMs);
    ShowStateIcon();
}

void CDspGridView::PauseRefreshCycle()
{
    if (m_nRefreshState == kRefreshPaused)
        return;
    // The elapsed seconds are kept, so a later start goes on from where the countdown stood;
    // StopRefreshCycle sets them to 0 instead.
    m_nRefreshState = kRefreshPaused;
    m_bCountdown = false;
    ShowStateIcon();
}

void CDspGridView::StopRefreshCycle()
{
    if (m_nRefreshState == kRefreshStopped)
        return;
    m_nRefreshState = kRefreshStopped;
    m_bCountdown = false;
    m_nSeconds = 0;
    ShowStateIcon();
}

int CDspGridView::GetStateIcon() const
{
    using namespace cdsp_grid_view_refresh;
    switch (m_nRefreshState) {
    case kRefreshRunning:
        return m_bPlayback ? kIconRunningPlayback : kIconRunning;
    case kRefreshPaused:
        return kIconPaused;
    default:
        return kIconStopped;
    }
}

void CDspGridView::ShowStateIcon()
{
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
        frame->SetStateIcon(GetStateIcon());
}

void CDspGridView::OnServerTimer()
{
    if (m_nDisplayType == kPing)
        return;
    const QString title = RequestTitle();
    for (const auto& send : m_sendConnections)
        send->SendTimerRequest(m_nReceiverId, title);
}

} // namespace tw::display
