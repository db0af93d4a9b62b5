/*
 * Carries one connection through its life. Run opens the connection's table row and repeats handle
 * until a stop or a Close; handle waits for a message, receives and parses it, applies the
 * handshake gate and passes it to dispatch. Replies are built on the same m_message that held the
 * request and leave through send, which records and traces them first. Since starting a reply
 * drops the request's fields, whatever is needed from the request has to be read before that.
 */
#include "agent/AgentSession.h"

#include "agent/AgentKeys.h"
#include "agent/AgentLog.h"
#include "agent/AgentReply.h"
#include "agent/AgentSessionTable.h"
#include "agent/MessageRecorder.h"
#include "agent/ProxyRelay.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/SocketOptions.h"
#include "common/text/Format.h"
#include "platform/posix/PollUntil.h"

#include <sys/socket.h>

namespace tw::agent {

using namespace net::agent;

namespace {

constexpr std::chrono::seconds kRelayConnectTimeout { 30 };
// Largest message a connection may announce before its handshake: the
// handshake's own messages are far smaller.
constexpr std::uint32_t kUnauthenticatedMessageLimit = 1u << 20;

} // namespace

AgentSession::AgentSession(const AgentContext& context, std::uint32_t number)
    : m_context(context)
    , m_number(number)
    , m_name(text::FormatText("Connection %u", number))
    , m_typeWord(context.config.TypeWord())
    , m_message(net::TransportPolicy::server(), context.log)
    , m_handshake(
          HandshakeSettings { &context.keys, context.config.domainId, context.config.compatibility, m_typeWord },
          context.log, m_name)
{
}

AgentSession::~AgentSession() = default;

void AgentSession::Run(net::Socket socket, const SyncEvent& stop)
{
    m_context.log.Info(m_name + ": opened");
    // The row must exist before the first message: the table's later updates change existing rows
    // and ignore a number without one.
    m_context.sessions.Open(m_number, socket, std::chrono::system_clock::now());
    // A message that stops halfway counts as silence.
    net::CSocketOptions(socket).SetRecvTimeoutMs(
        static_cast<std::uint32_t>(std::chrono::milliseconds(m_context.config.receiveLimit).count()));
    if (m_context.config.mode != AgentMode::Proxy) {
        // The handlers need the socket and the stop event, which are known only here, not in the
        // constructor. In proxy mode they stay null, and dispatch tests for that before it uses
        // them.
        m_scriptContext = std::make_unique<ScriptContext>(ScriptContext { m_context.config, m_context.workFolder,
            m_context.title, m_typeWord, m_context.log, m_context.recorder, stop, m_context.keepers, socket });
        m_scripts = std::make_unique<ScriptRequests>(*m_scriptContext, m_number);
        m_displayContext = std::make_unique<DisplayContext>(DisplayContext { m_context.config, m_context.log,
            m_context.sessions, m_context.tracing, m_context.clock, m_context.title, m_typeWord });
        m_displays = std::make_unique<DisplayRequests>(*m_displayContext, m_number, socket);
    }
    while (!stop.isSet() && handle(socket, stop) == Next::Continue) { }
    m_context.sessions.Close(m_number);
    m_context.log.Info(m_name + ": closed");
}

// One turn of the connection, with at most one message in. Close is returned when the wait ran
// out, the receive failed, the message was not allowed yet, a reply could not be sent or the
// request itself ends the connection.
AgentSession::Next AgentSession::handle(net::Socket socket, const SyncEvent& stop)
{
    // An unknown peer may not announce more than the handshake needs.
    m_message.SetReceiveLimit(m_handshake.IsAuthenticated() ? net::kMaxMessageSize : kUnauthenticatedMessageLimit);
    if (!awaitMessage(socket))
        return Next::Close;
    std::string error;
    if (!m_message.Receive(socket, error)) {
        if (!m_handshake.IsAuthenticated() && m_handshakeDeadline
            && std::chrono::steady_clock::now() >= *m_handshakeDeadline)
            logLimitClose("handshake not through within");
        return Next::Close;
    }
    const std::uint32_t opcode = m_message.GetOpcode();
    const bool parsed = m_message.Analyze(socket);
    if (parsed)
        m_context.recorder.RecordMessage(m_number, true, m_message);
    if (parsed)
        trace("received", opcode);

    // This gate comes before any dispatch: until the handshake is through, a malformed message
    // ends the connection without an answer, while after it the same message gets a 17 and the
    // connection goes on.
    if (!m_handshake.IsAuthenticated() && (!parsed || !allowedBeforeHandshake(opcode))) {
        m_context.log.Info(text::FormatText("%s: %s %u before the handshake: closed", m_name.c_str(),
            parsed ? "request" : "malformed message", opcode));
        return Next::Close;
    }
    if (!parsed) {
        BeginAgentError(m_message, ReplyEcho {}, m_typeWord, m_context.title,
            { text::FormatText("Malformed message (opcode %u)", opcode) });
        return send(socket) ? Next::Continue : Next::Close;
    }
    // Noted before dispatch, since the reply replaces the request and its title. An empty title
    // leaves the row's last one in place.
    if (m_handshake.IsAuthenticated())
        m_context.sessions.NoteRequest(m_number, m_message.Get(kTitle), std::chrono::steady_clock::now());
    const Next next = dispatch(socket, stop, opcode);
    // The handshake completes inside dispatch, so its state is looked at afterwards. The flag
    // keeps a repeated handshake from marking the row again.
    if (!m_handshakeNoted && m_handshake.IsAuthenticated()) {
        m_handshakeNoted = true;
        m_context.sessions.SetHandshaken(m_number);
    }
    return next;
}

AgentSession::Next AgentSession::dispatch(net::Socket socket, const SyncEvent& stop, std::uint32_t opcode)
{
    const bool scriptRequest = opcode == opcode::kScript || opcode == opcode::kResults;
    const bool displayRequest = opcode == opcode::kDisplayData || opcode == opcode::kMachineInfo
        || opcode == opcode::kMachineInfoEx || opcode == opcode::kAgentLines;
    const bool relayRequest = opcode == opcode::kRelay;
    // Without this test a script or display request in proxy mode would reach a null handler in
    // the switch below. The relay is the reverse case, served in proxy mode only.
    if ((scriptRequest && !m_scripts) || (displayRequest && !m_displays)
        || (relayRequest && m_context.config.mode != AgentMode::Proxy))
        return unserved(socket, opcode);
    switch (opcode) {
    case opcode::kAgentType:
        BeginTypeReply(m_message, m_typeWord, m_context.title);
        break;
    case opcode::kDomain:
    case opcode::kChallenge:
    case opcode::kResponse:
        // The handshake is given send as a callback for its answers, so control must not go on to
        // the send after the switch.
        return m_handshake.Answer(m_message, [&] { return send(socket); }) ? Next::Continue : Next::Close;
    case opcode::kGoodbye:
        m_context.log.Info(m_name + ": goodbye");
        return Next::Close;
    case opcode::kIdentity:
    case opcode::kTimer:
    case opcode::kConsoleInfo:
    case opcode::kTracing:
        logNotice(opcode);
        // Of these four only an identity with the information setting on is answered; it leaves
        // the switch by break and is sent below.
        if (opcode != opcode::kIdentity || !m_context.config.information)
            return Next::Continue;
        {
            const ReplyEcho echo = ReplyEcho::From(m_message);
            BeginReply(m_message, opcode::kAgentInformation, echo, m_typeWord);
            m_message.PutServerTitle(m_context.title);
            PutLines(m_message, kSystemInfo,
                { "Tarnwell agent", "Mode ........: " + std::string(ModeName(m_context.config.mode)),
                    text::FormatText("Type word ...: %08X", m_typeWord),
                    text::FormatText("Connection ..: %u", m_number) });
        }
        break;
    case opcode::kScript:
        // A false result means that no reply is sent for this message and the connection goes on.
        if (!m_scripts->OnScript(m_message))
            return Next::Continue;
        break;
    case opcode::kResults:
        m_scripts->OnResults(m_message);
        break;
    case opcode::kMachineInfo:
    case opcode::kMachineInfoEx:
        m_displays->OnMachineInfo(m_message);
        break;
    case opcode::kAgentLines:
        m_displays->OnConnections(m_message);
        break;
    case opcode::kDisplayData:
        return m_displays->OnEventData(m_message, [&] { return send(socket); }) ? Next::Continue : Next::Close;
    case opcode::kRelay:
        return relay(socket, stop);
    default:
        return unserved(socket, opcode);
    }
    return send(socket) ? Next::Continue : Next::Close;
}

AgentSession::Next AgentSession::unserved(net::Socket socket, std::uint32_t opcode)
{
    m_context.log.Info(text::FormatText("%s: request %u not served", m_name.c_str(), opcode));
    BeginAgentError(m_message, ReplyEcho::From(m_message), m_typeWord, m_context.title,
        { text::FormatText("This agent does not serve request %u.", opcode) });
    return send(socket) ? Next::Continue : Next::Close;
}

// A refused or failed connect is answered with status 0 and the error text, and the connection
// stays open for another request. A successful one is answered with status 1, and from then on the
// socket is left to the relay.
AgentSession::Next AgentSession::relay(net::Socket socket, const SyncEvent& stop)
{
    const std::string target = m_message.GetAddress();
    m_context.log.Info(text::FormatText("%s: relay to %s asked by %s, user %s, authorization server %s", m_name.c_str(),
        target.c_str(), m_message.GetComputer().c_str(), m_message.GetUsername().c_str(),
        m_message.Get(kAuthSvrAddress).c_str()));
    // The list is tested first, so an unlisted target is never connected to and becomes an error
    // result handled like a failed connect.
    const Result<UniqueFd> connected = IsListedTarget(m_context.config.relayTargets, target)
        ? ConnectTarget(target, kRelayConnectTimeout, stop)
        : Result<UniqueFd>(Status::error("The target " + target + " is not on this proxy's relay list."));
    BeginReply(m_message, opcode::kRelay, ReplyEcho::From(m_message), m_typeWord);
    m_message.Put(kStatus, connected ? 1 : 0);
    m_message.Put(kError, connected ? std::string() : connected.status().message());
    if (!connected) {
        m_context.log.Info(m_name + ": relay refused: " + connected.status().message());
        return send(socket) ? Next::Continue : Next::Close;
    }
    // The reply has to go out before the first relayed byte, or the peer would find the target's
    // bytes where it awaits the status.
    if (send(socket)) {
        m_context.log.Info(m_name + ": relaying to " + target);
        RelayBytes(socket, connected->get(), stop);
    }
    // After relaying, the stream no longer stands at a message of this session, so no further
    // request can be read from it.
    return Next::Close;
}

bool AgentSession::awaitMessage(net::Socket socket)
{
    using Clock = std::chrono::steady_clock;
    const auto limit = m_context.config.receiveLimit;
    // Between requests a console may keep its secured connection as long
    // as its refresh interval asks; a stop shuts the socket's reading side,
    // which ends this wait too. Before that, the first byte is awaited for
    // the limit, and the handshake's next message only until its deadline.
    const bool authenticated = m_handshake.IsAuthenticated();
    // With a limit of 60 seconds, a first byte after 10 seconds fixes the deadline at 70 seconds
    // from the start, and the handshake's later messages do not move it. Once authenticated, the
    // wait has no time limit.
    const auto deadline = authenticated ? Clock::time_point::max()
        : m_handshakeDeadline           ? *m_handshakeDeadline
                                        : Clock::now() + limit;
    // A failed wait is left to the receive, which reports it.
    if (pollUntil(socket, POLLIN, deadline) == 0) {
        logLimitClose(m_handshakeDeadline ? "handshake not through within" : "nothing received for");
        return false;
    }
    // The whole handshake is bounded from its first byte: a client that
    // sends a byte now and then is never silent for long. A secured
    // console's message, which may be a large file on a slow link, is
    // bounded by its pauses only.
    if (!authenticated && !m_handshakeDeadline)
        m_handshakeDeadline = Clock::now() + limit;
    // Until the handshake is through, the receive is held to the same deadline, so a message that
    // begins in time but trickles in is cut off as well.
    m_message.SetReceiveDeadline(authenticated ? Clock::time_point::max() : *m_handshakeDeadline);
    return true;
}

void AgentSession::logLimitClose(const char* reason) const
{
    m_context.log.Info(text::FormatText("%s: %s %u seconds: closed", m_name.c_str(), reason,
        static_cast<unsigned>(m_context.config.receiveLimit.count())));
}

// The default is refusal: an opcode added to dispatch stays closed to a connection without a
// handshake until it is listed here.
bool AgentSession::allowedBeforeHandshake(std::uint32_t opcode) const
{
    switch (opcode) {
    case opcode::kAgentType:
    case opcode::kDomain:
    case opcode::kChallenge:
    case opcode::kResponse:
    case opcode::kGoodbye:
        return true;
    case opcode::kRelay:
        return m_context.config.mode == AgentMode::Proxy;
    default:
        return false;
    }
}

void AgentSession::logNotice(std::uint32_t opcode)
{
    const auto field = [&](StringSlot slot) { return m_message.Get(slot); };
    if (opcode == opcode::kTimer) {
        m_context.log.Info(m_name + ": timer request");
    } else if (opcode == opcode::kTracing) {
        const bool on = m_message.GetCount1() != 0;
        // The flag belongs to the whole agent, so it acts on every session. The request was traced
        // before this point: one that turns tracing off still appears in the log, one that turns
        // it on from off does not.
        m_context.tracing.store(on);
        m_context.log.Info(m_name + (on ? ": the agent's tracing on" : ": the agent's tracing off"));
    } else {
        // Only an identity reaches the session table; console information is just logged. The two
        // also take their title line from different fields.
        if (opcode == opcode::kIdentity)
            m_context.sessions.SetIdentity(m_number, field(kComputer), field(kUsername));
        m_context.log.Lines(m_name + (opcode == opcode::kIdentity ? ": console identity" : ": console information"),
            { "Address ....: " + field(kAddress), "Computer ...: " + field(kComputer),
                "Username ...: " + field(kUsername),
                "Title ......: " + field(opcode == opcode::kIdentity ? kServerTitle : kTitle) });
    }
}

void AgentSession::trace(const char* what, std::uint32_t opcode)
{
    // The handshake's messages stay out of the log: they are derived from the keys.
    const bool handshake = opcode == opcode::kDomain || opcode == opcode::kChallenge || opcode == opcode::kResponse;
    if (m_context.tracing.load() && m_handshake.IsAuthenticated() && !handshake)
        m_context.log.Lines(text::FormatText("%s: %s message %u", m_name.c_str(), what, opcode), m_message.Dump());
}

bool AgentSession::send(net::Socket socket)
{
    // Recorded and traced before the send, so a reply that never got out is still on record; the
    // failure itself is logged below.
    m_context.recorder.RecordMessage(m_number, false, m_message);
    trace("sent", m_message.GetOpcode());
    std::string error;
    const bool sent = m_message.Send(socket, error);
    if (!sent)
        m_context.log.Info(m_name + ": reply not sent: " + error);
    return sent;
}

} // namespace tw::agent
