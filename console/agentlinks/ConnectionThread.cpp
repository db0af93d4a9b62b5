/*
 * Carries out the packets of one agent connection on its worker and delivers agent replies to the
 * windows that asked for them. DoWork takes packets from the queue and passes them to
 * ExecutePacket, or to LocalPing for a ping. Replies take a second path: a ReceiveLoop packet
 * keeps a worker reading a sending connection's link, and DispatchReply matches each reply with
 * the request noted there before its send. The queue lock also guards the send counters, while the
 * receive counters and the flags set from other threads are atomic. A stop combines the m_stopping
 * flag, the eventfd and the closing of the socket.
 */
#include "console/agentlinks/ConnectionThread.h"

#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/AgentTextReply.h"
#include "console/agentlinks/CommsErrorReport.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/DisplayDataReply.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/agentlinks/PingReply.h"
#include "console/agentlinks/RegisteredMessageType.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/tools/IcmpPing.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/CommsHost.h"
#include "common/net/TransportPolicy.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace tw::connections {

namespace connection_thread {

// The reply's record, and whether it goes by a timed send; null for a reply
// that only the log sees.
struct ReplyDelivery {
    std::unique_ptr<shell::MessageRecord> record;
    bool send = false;
};

// `sentAt`: when the request the reply answers was sent (steady clock).
ReplyDelivery BuildRecord(const net::CAgentMessage& reply, std::chrono::steady_clock::time_point sentAt)
{
    namespace opcode = net::agent::opcode;
    switch (reply.GetOpcode()) {
    case opcode::kDisplayData:
        return { CDisplayDataReply::FromReply(reply), true };
    case opcode::kMachineInfo:
    case opcode::kMachineInfoEx:
        // The end time is taken under the dispatch lock, so the measured span includes any wait
        // for another reply's delivery.
        return { CMachineInfoReply::FromReply(reply, sentAt, std::chrono::steady_clock::now()), true };
    case opcode::kResults:
        return { CScriptOutputReply::FromReply(reply), true };
    case opcode::kAgentType:
        return { CServerTypeReply::FromReply(reply), false };
    case opcode::kAgentText:
        return { CAgentTextReply::FromReply(reply), false };
    case opcode::kAgentLines:
        return { CAgentLinesReply::FromReply(reply), false };
    default:
        // The empty record makes DispatchReply log an invalid message and return without counting
        // a drop.
        return {};
    }
}

} // namespace connection_thread

// The eventfd is non-blocking so that the write in RequestStop can't hold up its caller.
CConnectionThread::CConnectionThread(ConnectionsContext& context)
    : m_context(context)
    , m_threadNumber(context.NextThreadNumber())
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_link(context.Storage().Allocate())
{
}

CConnectionThread::~CConnectionThread()
{
    // The worker must be joined first, because until then it may still use the link and the queue
    // released below.
    Shutdown();
    m_context.Storage().Free(m_link->GetSlotId());
    PurgeQueue();
}

// The flag goes up before the socket closes, so a worker whose socket call then fails already
// finds m_stopping set. A derived destructor has to call this itself: once this class's destructor
// runs, the derived overrides can no longer be reached.
void CConnectionThread::Shutdown()
{
    RequestStop();
    m_link->CloseSocket();
    Close();
}

Status CConnectionThread::StartThread()
{
    Status started = Start(kStackSize);
    // A non-empty refusal is what makes QueuePacket turn packets away, so it is cleared on each
    // start. The fixed prefix keeps it non-empty after a failure even if the system's reason is
    // blank.
    m_startRefusal.clear();
    if (!started) {
        // A positive code is read as an errno value; otherwise the status brings its own message.
        const QString reason = started.code() > 0 ? QString::fromLocal8Bit(std::strerror(started.code()))
                                                  : QString::fromStdString(started.message());
        m_startRefusal = QStringLiteral("The link could not be started: %1").arg(reason);
    }
    return started;
}

void CConnectionThread::RefuseUnstarted(const CCommsPacket& packet)
{
    const PacketType type = packet.GetType();
    // Other packet types are dropped without a status; they are destroyed when QueuePacket
    // returns.
    if (type != PacketType::Connect && type != PacketType::ConnectAndReconnect)
        return;
    m_link->SetState(kLinkFailed, m_startRefusal);
    if (m_notify)
        PostStatus(packet.GetNotifyWindow(), packet.GetContext(), kLinkFailed, m_startRefusal, packet.GetLParam());
}

void CConnectionThread::RequestStop()
{
    m_stopping = true;
    if (m_wake.isValid()) {
        // An eventfd takes only 8-byte writes, hence the 64-bit integer. It keeps its count until
        // read, so a wake written before the loop starts waiting is not lost.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake.get(), &one, sizeof one);
    }
    Stop();
}

void CConnectionThread::QueuePacket(std::unique_ptr<CCommsPacket> packet)
{
    if (!m_startRefusal.isEmpty()) {
        RefuseUnstarted(*packet);
        return;
    }
    // Read now, because the packet is moved into the queue below.
    const bool close = packet->GetType() == PacketType::Close;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.Queue(std::move(packet));
    }
    // A close overtakes the packets ahead of it: with m_stopping set, DoWork takes nothing more
    // and purges the rest.
    if (close) {
        RequestStop();
        return;
    }
    if (SyncEvent* work = GetWorkEvent())
        work->set();
}

void CConnectionThread::PurgeQueue()
{
    std::lock_guard lock(m_queueLock);
    m_queue.Purge();
}

void CConnectionThread::DiscardQueue()
{
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_queueLock);
        removed = m_queue.Purge();
    }
    // Logged after the lock is released, so that writing the log doesn't hold up the worker or a
    // requester.
    if (removed > 0)
        LogMessage(QStringLiteral("Thread %1 removed %2 packets").arg(m_threadNumber).arg(removed), kLogTrace,
            kStatusTraceNote);
}

// A send that the worker has already taken is no longer in the queue and gives false here, even
// while it runs.
bool CConnectionThread::IsSendQueued(std::uint32_t opcode) const
{
    std::lock_guard lock(m_queueLock);
    return m_queue.HasSend(opcode);
}

CConnectionThread::SendStatistics CConnectionThread::GetSendStatistics() const
{
    // One lock covers all four figures, so a packet counts either as queued or as sent. The byte
    // totals follow only after a successful send, so the packet count can be ahead of them.
    std::lock_guard lock(m_queueLock);
    return { m_sent, std::uint32_t(m_queue.GetCount()), m_sentBytes, m_sentWireBytes };
}

CConnectionThread::ReceiveStatistics CConnectionThread::GetReceiveStatistics() const
{
    // Each counter is loaded separately, so a reply arriving in between can show in one figure and
    // not yet in another.
    return { m_received.load(), m_receivedBytes.load(), m_receivedWireBytes.load(), m_dropped.load() };
}

bool CConnectionThread::IsBusy() const
{
    // A worker that has ended runs nothing more.
    std::lock_guard lock(m_queueLock);
    // DoWork sets m_running under the same lock as it takes the packet, so there is no moment when
    // a packet under way looks idle.
    return (m_running || !m_queue.IsEmpty()) && IsRunning();
}

void CConnectionThread::SetTarget(const CAgentDefinition& definition, const QString& name)
{
    m_link->SetTarget(definition, name);
}

void CConnectionThread::CloseLink()
{
    m_link->CloseSocket();
}

void CConnectionThread::PostStatus(
    quint32 window, std::uint32_t context, int state, const QString& text, std::uint32_t lparam)
{
    if (window == 0)
        return;
    auto status = std::make_unique<CCommsStatus>();
    status->context = context;
    status->lparam = lparam;
    status->state = state;
    status->unicodeAgent = m_link->IsUnicodeAgent();
    status->socket = m_link->GetSocket();
    status->text = text;
    m_context.Receivers().post(
        window, shell::MessageRegistry::type(shell::RegisteredMessage::CommsStatus), 0, 0, std::move(status));
}

// Works until the queue is empty, a stop is requested or a failure has been reported. A failed
// packet takes the rest of the queue with it, because those packets counted on the same
// connection. Without automatic reconnection or a parent window the loop then goes on with
// whatever was queued after the purge.
void CConnectionThread::DoWork()
{
    for (;;) {
        std::unique_ptr<CCommsPacket> packet;
        {
            std::lock_guard lock(m_queueLock);
            if (m_stopping || m_queue.IsEmpty())
                break;
            packet = m_queue.TakeFirst();
            m_running = true;
            // Counted as it leaves the queue, before the agent can see it: a
            // reply never arrives ahead of its request's count, and a send
            // under way is never missing from both count and queue length.
            if (packet->GetType() == PacketType::Send)
                ++m_sent;
        }
        // False means the connection failed: the queue is purged and the socket closed below.
        bool done = true;
        const bool isSend = packet->GetType() == PacketType::Send;
        bool sent = false;
        // Checked before the link state, since a ping goes out from the console by ICMP and needs
        // no connected agent.
        if (isSend && packet->GetMessage().GetOpcode() == net::agent::opcode::kPing) {
            LocalPing(*packet);
        } else if (isSend && m_link->GetStateOnly() != kLinkConnected) {
            // Not sent, and a failure; but once the link's failure went to
            // the parent window, this is a request queued before the window
            // heard of it: it goes alone, and the reconnect the window
            // queued behind it stays.
            done = m_failureReported;
        } else if (isSend) {
            done = ExecutePacket(*packet);
            sent = done;
        } else {
            done = ExecutePacket(*packet);
        }
        bool closeQueued = false;
        {
            std::lock_guard lock(m_queueLock);
            // Only a send that succeeded adds bytes; a local ping or a dropped send raises m_sent
            // alone.
            if (sent) {
                const net::MessageSizes& sizes = packet->GetMessage().GetSizes();
                m_sentBytes += sizes.beforeCompression;
                m_sentWireBytes += sizes.afterCompression;
            }
            // Destroyed before m_running goes false, so once IsBusy reports idle the packet no
            // longer exists.
            packet.reset();
            if (!done) {
                // Looked up before the purge, which would remove the close as well. A close found
                // here ends the worker rather than asking the window to reconnect.
                closeQueued = m_queue.HasClose();
                m_queue.Purge();
            }
            m_running = false;
        }
        if (done)
            continue;
        m_link->CloseSocket();
        if (closeQueued) {
            RequestStop();
            break;
        }
        const quint32 parent = m_parentWindow.load();
        if (m_autoReconnect && parent != 0) {
            auto report = std::make_unique<CCommsErrorReport>();
            report->context = m_errorContext;
            report->lparam = m_errorLParam;
            QString text;
            m_link->GetState(text);
            report->statusText = text;
            m_context.Receivers().post(
                parent, shell::MessageRegistry::type(shell::RegisteredMessage::CommsError), 0, 0, std::move(report));
            // Set after the post without a race, because only this worker reads the flag and it
            // does so when it takes a later packet.
            m_failureReported = true;
            break;
        }
    }
    // Reached with an empty queue, after a reported failure or on a stop; only a stop closes the
    // link and purges the queue.
    if (!m_stopping)
        return;
    // A close request: nothing queued runs after it.
    m_link->CloseSocket();
    std::lock_guard lock(m_queueLock);
    m_queue.Purge();
}

bool CConnectionThread::ExecutePacket(CCommsPacket& packet)
{
    switch (packet.GetType()) {
    case PacketType::Connect:
    case PacketType::ConnectAndReconnect:
        return ExecuteConnect(packet);
    case PacketType::Disconnect:
    case PacketType::Close:
        m_link->CloseSocket();
        return true;
    case PacketType::Send: {
        // Registered before the send: the reply is read on another thread and could arrive before
        // Send returns, and DispatchReply would then find no request and drop it.
        if (packet.GetReplyAddress().window != 0)
            m_link->AwaitReply(packet.GetReplyAddress());
        if (m_link->Send(packet.GetMessage()))
            return true;
        if (m_notify) {
            QString text;
            const int state = m_link->GetState(text);
            PostStatus(packet.GetNotifyWindow(), packet.GetContext(), state, text, packet.GetLParam());
        }
        return false;
    }
    // The loop occupies this worker until it ends, so packets queued behind it wait. Its end
    // counts as success whatever the cause, so it neither purges the queue nor reports an error.
    case PacketType::ReceiveLoop:
        if (packet.GetReceiveLink())
            ReceiveLoop(packet.GetReceiveLink());
        return true;
    case PacketType::None:
        return true;
    }
    return true;
}

bool CConnectionThread::ExecuteConnect(CCommsPacket& packet)
{
    // Cleared before the attempt, so that if this connect fails too, its failure is reported and
    // the sends queued behind it are purged.
    m_failureReported = false;
    // The exchange uses the delay up: a value of 5000 holds back this connect by five seconds, and
    // the next one finds 0 unless it is set again.
    if (const std::uint32_t delay = m_reconnectDelayMs.exchange(0))
        SleepUnlessStopped(delay);
    const quint32 window = packet.GetNotifyWindow();
    if (m_notify)
        PostStatus(window, packet.GetContext(), kLinkConnecting, QStringLiteral("Connecting..."), packet.GetLParam());
    const bool connected = m_link->Connect(window, packet.GetContext(), packet.GetMessageId(), packet.GetLParam(),
        kLinkConnected, QStringLiteral("Connected OK"));
    if (!connected)
        m_link->SetStateCode(kLinkFailed);
    if (m_notify) {
        QString text;
        const int state = m_link->GetState(text);
        PostStatus(window, packet.GetContext(), state, text, packet.GetLParam());
    }
    // Switched on only after a success, so a first connect that fails doesn't by itself lead to a
    // reconnect report.
    if (connected && packet.GetType() == PacketType::ConnectAndReconnect)
        m_autoReconnect = true;
    return connected;
}

void CConnectionThread::SleepUnlessStopped(std::uint32_t milliseconds)
{
    using namespace std::chrono;
    const auto end = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps in slices of at most 50 ms so that a stop is noticed quickly: 120 ms becomes about
    // 50, 50 and 20. If the end passes between the check and the sleep, the negative duration
    // returns at once.
    while (!m_stopping && steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<steady_clock::duration>(end - steady_clock::now(), 50ms));
}

void CConnectionThread::ReceiveLoop(const std::shared_ptr<CAgentLink>& link)
{
    net::CAgentMessage reply(net::TransportPolicy::console(), m_context.Host());
    while (!m_stopping) {
        switch (link->WaitReadable(kReceiveWakeMs, m_wake.get())) {
        case CAgentLink::WaitResult::TimedOut:
            // Nothing arrived in time; going round again checks m_stopping.
            continue;
        case CAgentLink::WaitResult::Readable:
            break;
        case CAgentLink::WaitResult::Woken:
        case CAgentLink::WaitResult::Closed:
        case CAgentLink::WaitResult::Failed:
            return;
        }
        // Read outside the lock: an agent whose reply stops half way holds
        // up its own loop, not the replies of every other agent.
        if (!link->ReceiveMessage(reply))
            return;
        // Held through the whole delivery, including a timed send, so receive loops on other
        // connections wait here with their decoded replies.
        std::lock_guard dispatch(m_context.DispatchLock());
        DispatchReply(reply, *link);
    }
}

void CConnectionThread::DispatchReply(net::CAgentMessage& reply, const CAgentLink& sending)
{
    namespace field = net::agent;
    namespace opcode = net::agent::opcode;
    // Counted before the reply is sorted, so agent errors, information texts and unknown codes are
    // included.
    ++m_received;
    m_receivedBytes += reply.GetSizes().afterInflating;
    m_receivedWireBytes += reply.GetSizes().beforeInflating;
    if (m_context.Host().traceReceived()) {
        m_context.Host().logTrace(QStringLiteral("Received message %1 on connection %2")
                                      .arg(reply.GetOpcode())
                                      .arg(sending.GetSocket())
                                      .toStdString(),
            reply.Dump());
    }
    const std::uint32_t code = reply.GetOpcode();
    // These texts answer no particular request: they go to the log and return before the matching,
    // so they never count as dropped.
    if (code == opcode::kAgentError || code == opcode::kAgentInformation) {
        const bool error = code == opcode::kAgentError;
        LogLines((error ? QStringLiteral("Agent error : %1") : QStringLiteral("Agent information : %1"))
                     .arg(QString::fromStdString(reply.GetServerTitle())),
            FromWireTexts(reply.Get(field::kSystemInfo)), kLogTrace, error ? kStatusError : kStatusInformation);
        return;
    }
    // The four values that the reply carries back form the key under which AwaitReply noted the
    // request.
    const ReplyAddress address { reply.GetWindow(), reply.Get(field::kMessage), reply.GetConnection(),
        reply.GetInstance() };
    const std::optional<std::chrono::steady_clock::time_point> sentAt = sending.SentAt(address);
    connection_thread::ReplyDelivery delivery
        = connection_thread::BuildRecord(reply, sentAt.value_or(std::chrono::steady_clock::now()));
    if (!delivery.record) {
        LogLine(QStringLiteral("Unknown agent : Invalid Message"), QStringLiteral("Message code ..: %1").arg(code),
            kLogTrace, kStatusError);
        return;
    }
    const std::optional<QEvent::Type> type = RegisteredMessageType(address.message);
    bool delivered = false;
    if (type && address.window != 0 && sentAt) {
        if (delivery.send) {
            // The agent has moved past what the reply holds: a window busy
            // past the time limit still gets it, once it takes messages again.
            const shell::SendStatus status
                = m_context.Receivers()
                      .send(address.window, *type, 0, 0, std::move(delivery.record),
                          shell::ReceiverRegistry::kSendLimit, shell::OnSendTimeout::KeepQueued)
                      .status;
            // A timeout counts as delivered, because KeepQueued leaves the record waiting for the
            // window.
            delivered = status == shell::SendStatus::Answered || status == shell::SendStatus::TimedOut;
        } else {
            delivered = m_context.Receivers().post(address.window, *type, 0, 0, std::move(delivery.record));
        }
    }
    // Covers an unknown message, a zero window, an unmatched request and a failed delivery. The
    // drop is counted for this connection and for the whole context.
    if (!delivered) {
        ++m_dropped;
        m_context.CountDroppedReply();
    }
}

void CConnectionThread::LocalPing(const CCommsPacket& packet)
{
    const CAgentDefinition& agent = m_link->GetAgentDefinition();
    const LinkEnvironment environment = m_link->GetEnvironment();
    auto record = std::make_unique<CPingReply>();
    {
        // Held for the complete run of echoes, so pings of other connections wait until this one
        // has finished; the lock is released before the result is posted.
        std::lock_guard ping(m_context.PingLock());
        tools::CIcmpPing run(agent.GetAddress(), m_context.IcmpEcho(), m_context.HostResolver(), m_context.Reseller());
        constexpr std::uint8_t kTimeToLive = 127;
        run.Ping(agent.GetAddress(), environment.ping.echoCount, environment.ping.timeoutMs, environment.ping.dataSize,
            kTimeToLive);
        record->dottedAddress = run.GetAddressText();
        record->target = run.GetHostName();
        record->errorText = run.GetStatusText();
        record->averageTime = run.GetAverageMs();
        record->received = run.GetReceived();
        // The minimum keeps the result from going below zero: 4 echoes with 3 answers give 1 lost,
        // and 5 answers to 4 echoes would give 0.
        record->lost = run.GetEchoCount() - std::min(run.GetEchoCount(), run.GetReceived());
        record->maximumTime = run.GetMaximumMs();
        record->minimumTime = run.GetMinimumMs();
        record->timeOuts = run.GetTimedOut();
        record->requests = run.GetEchoCount();
    }
    const std::optional<QEvent::Type> type = RegisteredMessageType(packet.GetMessageId());
    if (packet.GetNotifyWindow() == 0 || !type)
        return;
    // The context and lparam come from the packet, so the receiver can tell which request this
    // result belongs to.
    record->context = packet.GetContext();
    record->lparam = packet.GetLParam();
    record->description = agent.GetDescription();
    m_context.Receivers().post(packet.GetNotifyWindow(), *type, 0, 0, std::move(record));
}

} // namespace tw::connections
