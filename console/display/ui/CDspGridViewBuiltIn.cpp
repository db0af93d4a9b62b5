// The display grid view's built-in displays (Events, Machines, Agent
// Connections, Ping): opening one, each agent's request, the replies, the
// link status and errors their formats show, and the Events display's store
// options with the limits that timer 1012 applies.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/DisplayDataReply.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/agentlinks/PingReply.h"
#include "console/display/CDspConnectionsFormat.h"
#include "console/display/CDspEventsFormat.h"
#include "console/display/CDspMachinesFormat.h"
#include "console/display/CDspPingFormat.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/CellPools.h"
#include "console/display/RefreshSerial.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/AlarmProcessor.h"

#include <QThread>

namespace tw::display {

namespace cdsp_grid_view_built_in {

// In milliseconds: OnNewEventPrefs restarts the events timer with this period, five seconds from
// the moment the preferences are taken over.
constexpr int kEventsLimitsMs = 5000;
// The pauses between agents that the agents' links expect of the console.
constexpr unsigned long kSetTimePauseMs = 50;
// RequestBuiltInData sleeps this long after a ping request, so 100 agents asked in a row hold the
// calling thread for at least a second.
constexpr unsigned long kPingPauseMs = 10;

// The agent and serial a built-in reply names, by its record type; false
// for a record of another kind.
bool Addressed(const shell::MessageRecord& record, std::uint32_t& agent, std::uint32_t& serial)
{
    // The cast that succeeds decides which fields are read. The first three kinds name the agent
    // "connection" and the serial "instance"; a ping reply carries the same two values as
    // "context" and "lparam".
    if (const auto* events = dynamic_cast<const connections::CDisplayDataReply*>(&record)) {
        agent = events->connection;
        serial = events->instance;
    } else if (const auto* machine = dynamic_cast<const connections::CMachineInfoReply*>(&record)) {
        agent = machine->connection;
        serial = machine->instance;
    } else if (const auto* lines = dynamic_cast<const connections::CAgentLinesReply*>(&record)) {
        agent = lines->connection;
        serial = lines->instance;
    } else if (const auto* ping = dynamic_cast<const connections::CPingReply*>(&record)) {
        agent = ping->context;
        serial = ping->lparam;
    } else {
        // Both outputs are left untouched here, so a caller must look at the result before using
        // them.
        return false;
    }
    return true;
}

} // namespace cdsp_grid_view_built_in

// Opens a built-in display along the same path as a saved one: a blank CSavedDisplay gets the
// geometry, the type and perhaps an interval, and RestoreState applies it.
void CDspGridView::OpenBuiltInDisplay(int type)
{
    CSavedDisplay saved;
    RestoreGeometry(saved, type, QString());
    saved.SetDisplayType(type);
    // Events and custom displays skip the stored interval, as does a view without settings;
    // RestoreState then gets a record whose interval this method has not set.
    if (type != kEvents && type != kCustom && m_settings != nullptr) {
        // Set before DisplayKey is called below; keep this order if the key depends on the view's
        // type.
        m_nDisplayType = type;
        // The view's present interval is passed as the default for a missing setting.
        saved.SetRefreshInterval(std::uint32_t(
            m_settings->GetInt(DisplayKey(QStringLiteral("Refresh Interval")), std::int32_t(m_nRefreshInterval))));
        saved.SetOption(CSavedDisplay::RefreshInterval, true);
    }
    RestoreState(saved, nullptr);
}

// Collects what a format needs besides the reply itself. The context points into the view
// (definition, alarm), so it is built afresh for each feed and must not be kept beyond the view or
// a change of its alarm.
DspReplyContext CDspGridView::ReplyContext(std::uint32_t agent) const
{
    DspReplyContext context;
    context.displayId = int(m_nDisplayId);
    context.definition = m_nDisplayType == kCustom ? &m_definition : nullptr;
    context.windowTitle = m_strWindowTitle;
    // An index past the last agent gives an empty name instead of reading outside the list.
    context.agentName = agent < m_pAgents.size() ? m_pAgents[agent].GetTitle() : QString();
    context.agentCount = int(m_pAgents.size());
    // An alarm with an empty title counts as no alarm, and alarm and raiser then keep their
    // defaults. The two are set together or not at all.
    if (m_alarm != nullptr && !m_alarm->GetTitle().isEmpty()) {
        context.alarm = m_alarm.get();
        context.raiser = m_alarms;
    }
    return context;
}

// Passes a changed agent count on to a ping format; with another format the cast gives null and
// nothing happens.
void CDspGridView::OnAgentsSet()
{
    if (auto* ping = dynamic_cast<CDspPingFormat*>(&m_format))
        ping->SetAgentCount(int(m_pAgents.size()));
}

// Sends one agent the request that fits the display type. The serial goes along so that
// TakeBuiltInReply can tell from the reply which connections and which refresh it belongs to. The
// secondForm flag matters to Machines alone.
void CDspGridView::RequestBuiltInData(connections::CAgentConnection& send, bool secondForm, std::uint32_t serial)
{
    using namespace cdsp_grid_view_built_in;
    const quint32 window = m_nReceiverId;
    const auto message = std::uint32_t(shell::RegisteredMessage::DisplayData);
    const QString title = RequestTitle();
    switch (m_nDisplayType) {
    case kEvents:
        // Reloaded for each request, so changed limits reach the agent with the next refresh.
        LoadEventsPrefs();
        // When old events are not to be removed, the age sent is 0 whatever the preferences hold:
        // a stored 3600 goes out as 3600 with removal on and as 0 with it off.
        send.RequestDisplayData(window, message, m_eventsPrefs.GetInitialLoad(),
            m_eventsPrefs.IsRemoveOld() ? m_eventsPrefs.GetRemoveAfter() : 0, serial, title);
        break;
    case kMachines:
        if (secondForm) {
            send.RequestMachineInfoEx(window, message, serial, title);
            // Blocks the calling thread after each request of this form, so 20 agents asked in a
            // row take at least a second. The plain form has no pause.
            QThread::msleep(kSetTimePauseMs);
        } else {
            send.RequestMachineInfo(window, message, serial, title);
        }
        break;
    case kAgentConnections:
        send.RequestAgentConnections(window, message, serial, title);
        break;
    case kPing:
        send.RequestPing(window, message, serial, title);
        QThread::msleep(kPingPauseMs);
        break;
    default:
        break;
    }
}

// Takes ownership of a posted reply, checks it, counts it, completes it and feeds it to the
// format. The record is freed on return, so nothing may hold on to a pointer to it.
void CDspGridView::TakeBuiltInReply(std::unique_ptr<shell::MessageRecord> record)
{
    std::uint32_t agent = 0;
    std::uint32_t serial = 0;
    // A record of replaced connections, of an index the view never gave or
    // of another display's kind is freed unseen.
    const bool addressed = cdsp_grid_view_built_in::Addressed(*record, agent, serial);
    // The instance part of the serial must be that of the present connections. The range check
    // also protects the lookups by agent index further down.
    if (!addressed || SerialInstance(serial) != m_nInstance || agent >= m_pAgents.size()) {
        ScheduleRepaint();
        return;
    }
    // Replies are counted for the current refresh only. A late reply to an earlier refresh over
    // the same connections is not counted, yet its data still goes to the format below.
    if (ClassifyReply(serial, m_nInstance, m_wRefreshNumber) == ReplyStanding::Current)
        ++m_nReplies;
    // The socket number is known on this side, not by the agent, so it is written into count3
    // before the format sees the record as const. Without a send connection count3 stays as
    // received.
    if (auto* machine = dynamic_cast<connections::CMachineInfoReply*>(record.get())) {
        if (const connections::CAgentConnection* send = GetSendConnection(int(agent)))
            machine->count3 = std::uint32_t(send->GetLink().GetSocket());
    }
    // Must come before the feed, so that the format handles the new events under the preferences
    // now in force.
    if (auto* events = dynamic_cast<CDspEventsFormat*>(&m_format))
        events->SetOptions(m_eventsPrefs.IsSaveOdbc(), m_eventsPrefs.IsRemoveOld(), m_eventsPrefs.GetRemoveAfter());
    FeedBuiltInFormat(agent, *record);
    ScheduleRepaint();
}

// Hands a reply to the format when both are of the same kind. The format's type picks the branch
// and the record's type is checked inside it; a mismatch, such as a ping reply for a Machines
// format, is dropped silently.
void CDspGridView::FeedBuiltInFormat(std::uint32_t agent, const shell::MessageRecord& record)
{
    const DspReplyContext context = ReplyContext(agent);
    // Held until the method returns, so it covers whichever NewData call runs.
    const CellPoolLock lock;
    if (auto* events = dynamic_cast<CDspEventsFormat*>(&m_format)) {
        if (const auto* reply = dynamic_cast<const connections::CDisplayDataReply*>(&record))
            events->NewData(context, reply);
    } else if (auto* machines = dynamic_cast<CDspMachinesFormat*>(&m_format)) {
        if (const auto* reply = dynamic_cast<const connections::CMachineInfoReply*>(&record))
            machines->NewData(context, reply);
    } else if (auto* lines = dynamic_cast<CDspConnectionsFormat*>(&m_format)) {
        if (const auto* reply = dynamic_cast<const connections::CAgentLinesReply*>(&record))
            lines->NewData(context, reply);
    } else if (auto* ping = dynamic_cast<CDspPingFormat*>(&m_format)) {
        if (const auto* reply = dynamic_cast<const connections::CPingReply*>(&record))
            ping->NewData(context, reply);
    }
}

// Passes a link's state on to the Machines format; the other displays ignore it. The caller has
// already checked that the status belongs to the present connections.
void CDspGridView::ShowBuiltInStatus(const connections::CCommsStatus& status)
{
    auto* machines = dynamic_cast<CDspMachinesFormat*>(&m_format);
    if (machines == nullptr || status.context >= m_pAgents.size())
        return;
    const CellPoolLock lock;
    machines->UpdateStatus(m_pAgents[status.context].GetTitle(), status.context, status);
}

// Shows a failure by making up a reply of the display's own kind with its error flag set and
// feeding it like a real one. It bypasses TakeBuiltInReply, so it does not add to m_nReplies.
void CDspGridView::ShowBuiltInError(std::uint32_t agent, const QString& text)
{
    // Events keep what a failed agent sent; the other kinds show the failure.
    std::unique_ptr<shell::MessageRecord> failure;
    if (m_nDisplayType == kMachines) {
        auto record = std::make_unique<connections::CMachineInfoReply>();
        record->error = true;
        record->connection = agent;
        record->instance = m_nInstance;
        // A machine reply carries the error text in its first systemInfo item; the other two kinds
        // have a text field of their own.
        record->systemInfo[0] = text;
        failure = std::move(record);
    } else if (m_nDisplayType == kAgentConnections) {
        auto record = std::make_unique<connections::CAgentLinesReply>();
        record->error = true;
        record->connection = agent;
        record->instance = m_nInstance;
        record->text = text;
        failure = std::move(record);
    } else if (m_nDisplayType == kPing) {
        auto record = std::make_unique<connections::CPingReply>();
        record->error = true;
        record->context = agent;
        record->lparam = m_nInstance;
        record->errorText = text;
        failure = std::move(record);
    }
    // Still null for Events and for types not handled above, which leaves their rows unchanged.
    if (failure != nullptr)
        FeedBuiltInFormat(agent, *failure);
}

// Reads the Events preferences and passes the age colours on to the display. Without settings the
// earlier preferences and colours stay in force.
void CDspGridView::LoadEventsPrefs()
{
    if (m_settings == nullptr)
        return;
    m_eventsPrefs.LoadSave(*m_settings, false);
    std::vector<DspAgeColour> ranges;
    for (const settings::EventsColourRange& range : m_eventsPrefs.GetRanges())
        ranges.push_back({ range.bound, std::int32_t(range.background), std::int32_t(range.text) });
    SetEventsDisplay(m_nDisplayType == kEvents, m_eventsPrefs.IsColourCoding(), std::move(ranges));
}

// Takes over changed Events preferences. The timer is stopped first, so a view that shows another
// display is left without it, while an Events view starts a full new period.
qint64 CDspGridView::OnNewEventPrefs(qint64, qint64)
{
    m_eventsTimer.stop();
    if (m_nDisplayType == kEvents) {
        LoadEventsPrefs();
        m_eventsTimer.start(cdsp_grid_view_built_in::kEventsLimitsMs);
        // Set before UpdateTitle below, so that the new archive state is in place when the title
        // is renewed.
        m_strWindowTitle = GetEventsStoreText();
        viewport()->update();
    }
    UpdateTitle();
    return 0;
}

// With the ODBC store on, the text is "Events, Archive=On".
QString CDspGridView::GetEventsStoreText() const
{
    return QStringLiteral("Events, Archive=%1").arg(m_eventsPrefs.IsSaveOdbc() ? u"On" : u"Off");
}

// Applies the age limit first and the count limit to what is left. With a maximum of 500, 620
// entries and 50 of them too old, 570 remain and 70 more are trimmed.
void CDspGridView::ApplyEventsLimits()
{
    auto* events = dynamic_cast<CDspEventsFormat*>(&m_format);
    if (events == nullptr)
        return;
    {
        // Released at the end of this block, before RefreshGrid runs.
        const CellPoolLock lock;
        // Old entries are gathered first and removed after the loop, because removing them on the
        // way would shift the positions it walks through.
        std::vector<CDspEntry*> old;
        for (int i = 0; i < m_format.GetEntryCount(); ++i) {
            CDspEntry* entry = m_format.GetEntry(i);
            if (entry == nullptr)
                continue;
            // Called even when removal is off, so the ages stay up to date for the display as
            // well.
            const std::uint32_t age = events->UpdateAge(*entry);
            // An entry exactly at the limit stays: with 3600, an age of 3600 is kept and 3601 is
            // removed.
            if (m_eventsPrefs.IsRemoveOld() && age > m_eventsPrefs.GetRemoveAfter())
                old.push_back(entry);
        }
        if (!old.empty()) {
            m_format.RemoveEntries(old);
            // The index is rebuilt once for the whole batch, and not when nothing was removed.
            m_format.RebuildIndex();
        }
        const int count = m_format.GetEntryCount();
        if (m_eventsPrefs.IsLimitEntries() && count > int(m_eventsPrefs.GetMaxEntries()))
            events->TrimEvents(count - int(m_eventsPrefs.GetMaxEntries()));
    }
    // Runs even when no entry went, since the ages have changed.
    RefreshGrid(true);
}

} // namespace tw::display
