/*
 * Answers the display requests of one connection by reusing the request's message for the reply,
 * so whatever is needed from the request is read before a reply is begun. Machine information and
 * connections leave one finished reply for the caller to send. Event data can take many replies or
 * none, so it sends them itself through the callback.
 */
#include "agent/DisplayRequests.h"

#include "agent/AgentLog.h"
#include "agent/AgentReply.h"
#include "agent/AgentSessionTable.h"
#include "agent/DisplayReplies.h"
#include "agent/MachineFacts.h"
#include "agentmodule/src/registry/EventTextCache.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/text/Format.h"
#include "platform/eventlog/EventLogFile.h"

namespace tw::agent {

using namespace net::agent;

// The context is kept by reference and must outlive this object. An empty folder setting selects
// the default EventLogFolder().
DisplayRequests::DisplayRequests(const DisplayContext& context, std::uint32_t connectionNumber, net::Socket socket)
    : m_context(context)
    , m_name(text::FormatText("Connection %u", connectionNumber))
    , m_socket(socket)
    , m_events(context.config.eventLogFolder.empty() ? eventlog::EventLogFolder()
                                                     : std::filesystem::path(context.config.eventLogFolder),
          context.config.eventLogs)
{
}

void DisplayRequests::OnMachineInfo(net::CAgentMessage& message)
{
    // Opcode, echo and time are copied first, because both possible replies overwrite the message.
    const std::uint32_t opcode = message.GetOpcode();
    const ReplyEcho echo = ReplyEcho::From(message);
    const RequestTime time = RequestTime::From(message);
    if (opcode == opcode::kMachineInfoEx) {
        const std::string systemTime = message.Get(kSystemTime);
        const Status set = SetClockFromRequest(m_context.config.setTime, systemTime, m_context.clock);
        if (!set) {
            m_context.log.Info(m_name + ": the clock was not set: " + set.message());
            BeginAgentError(message, echo, m_context.typeWord, m_context.title,
                { "The agent's time was not set: " + set.message() + "." });
            // The error is the whole reply; no machine information follows it.
            return;
        }
        m_context.log.Info(m_name + ": the clock was set to " + systemTime + " UTC");
    }
    // The time is read after the clock was set, so the reply shows the new time.
    const MachineRequest request { m_context.tracing.load(), std::uint32_t(m_socket),
        std::chrono::system_clock::now() };
    const MachineInfo info = LocalMachineInfo(m_context.config.mode, m_context.typeWord, request);
    BeginMachineInfoReply(message, opcode, echo, time, m_context.typeWord, info);
}

void DisplayRequests::OnConnections(net::CAgentMessage& message)
{
    // The rows and the time are fetched in no fixed order, so a row may be newer than the time;
    // ConnectionLine then gives 0 idle seconds.
    BeginConnectionsReply(message, ReplyEcho::From(message), m_context.typeWord, m_context.sessions.Handshaken(),
        std::chrono::steady_clock::now());
}

bool DisplayRequests::OnEventData(net::CAgentMessage& message, const std::function<bool()>& send)
{
    const ReplyEcho echo = ReplyEcho::From(message);
    // One moment serves both the age limit in Collect and the ages in the replies, however long
    // the sending takes.
    const SystemTime now = std::chrono::system_clock::now();
    const EventFeed::Batch batch = m_events.Collect(message.GetCount1(), message.GetCount2(), now);
    for (const EventFeed::Failure& failure : batch.failures) {
        const std::string line = "The event log " + failure.log + " cannot be read: " + failure.reason;
        m_context.log.Info(m_name + ": " + line);
        BeginAgentError(message, echo, m_context.typeWord, m_context.title, { line });
        if (!send())
            return false;
    }
    // Damaged records are named in the agent's log only; the console gets no reply for them.
    for (const EventFeed::Failure& damaged : batch.passedOver)
        m_context.log.Info(m_name + ": a record of " + damaged.log + " was passed over: " + damaged.reason);
    // Shared by the records of this request and dropped with it.
    quenra::registry::EventTextCache texts;
    for (const EventFeed::Record& record : batch.records) {
        const Result<EventReply> reply = EventReplyOf(record.log, record.bytes, m_context.title, now, texts);
        if (!reply) {
            m_context.log.Info(
                m_name + ": a record of " + record.log + " was passed over: " + reply.status().message());
            continue;
        }
        BeginEventReply(message, echo, m_context.typeWord, *reply);
        if (!send())
            return false;
    }
    // Also reached when there was nothing to send: no new records means no reply.
    return true;
}

} // namespace tw::agent
