/*
 * Lets several threads use one agent socket while another may close it. A send, receive or wait
 * takes a pin through SocketUse, works on the socket without holding the lock and drops the pin
 * when it ends; CloseSocket shuts the socket down at once, but the descriptor is closed only when
 * the last pin is gone. AdoptSocket likewise waits for the pins to reach 0 before it puts a new
 * socket in. Around this, the link keeps a state with its text, posts status and error records to
 * windows, and remembers when each awaited request was last sent.
 */
#include "console/agentlinks/AgentLink.h"

#include "console/agentlinks/CommsErrorReport.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/RegisteredMessageType.h"
#include "console/core/ColumnLayout.h"
#include "console/core/LogFunctions.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/core/CurrentTimeTexts.h"

#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/SocketError.h"
#include "platform/posix/PollUntil.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <span>

namespace tw::connections {

CAgentLink::CAgentLink(ConnectionsContext& context, int slotId)
    : CAgentLink(context, slotId, context.Environment())
{
}

CAgentLink::CAgentLink(ConnectionsContext& context, int slotId, LinkEnvironment environment)
    : m_context(context)
    , m_slotId(slotId)
    , m_environment(std::move(environment))
{
}

CAgentLink::~CAgentLink()
{
    // Nothing can use the socket any more: the owner and every receive loop
    // have let go of the link.
    std::lock_guard lock(m_lock);
    m_socket.reset();
}

// Takes no lock, and GetAgentDefinition hands out a reference to this copy, so a call must not
// overlap a connect or a reader in another thread.
void CAgentLink::SetTarget(const CAgentDefinition& definition, const QString& requester)
{
    m_definition = definition;
    m_requester = requester;
}

void CAgentLink::SetEnvironment(const LinkEnvironment& environment)
{
    std::lock_guard lock(m_lock);
    m_environment = environment;
}

LinkEnvironment CAgentLink::GetEnvironment() const
{
    std::lock_guard lock(m_lock);
    return m_environment;
}

bool CAgentLink::IsUnicodeAgent() const
{
    std::lock_guard lock(m_lock);
    return m_unicodeAgent;
}

// Reports no socket as soon as a close has begun, even while a pinned receive still keeps the
// descriptor open.
net::Socket CAgentLink::GetSocket() const
{
    std::lock_guard lock(m_lock);
    return m_socket.isValid() && !m_closing ? m_socket.get() : net::kInvalidSocket;
}

int CAgentLink::GetState(QString& text) const
{
    std::lock_guard lock(m_lock);
    text = m_statusText;
    return m_state;
}

int CAgentLink::GetStateOnly() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

// Sets both under one lock, so GetState cannot pair this state with the text from before the call.
void CAgentLink::SetState(int state, const QString& text)
{
    std::lock_guard lock(m_lock);
    m_state = state;
    m_statusText = text;
}

void CAgentLink::SetStateCode(int state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
}

void CAgentLink::SetStatusText(const QString& text)
{
    std::lock_guard lock(m_lock);
    m_statusText = text;
}

int CAgentLink::GetMatchedKeyIndex() const
{
    std::lock_guard lock(m_lock);
    return m_matchedKeyIndex;
}

int CAgentLink::GetAgentKeyIndex() const
{
    std::lock_guard lock(m_lock);
    return m_agentKeyIndex;
}

bool CAgentLink::IsKeyMatched() const
{
    std::lock_guard lock(m_lock);
    return m_keyMatched;
}

bool CAgentLink::CloseSocket()
{
    std::lock_guard lock(m_lock);
    if (!m_socket.isValid() || m_closing)
        return true;
    ::shutdown(m_socket.get(), SHUT_RDWR);
    // From here on Pin refuses new users. With one receive still running m_pins is 1, so the next
    // call closes nothing and that receive's Unpin does it; with no pins the descriptor is closed
    // right away.
    m_closing = true;
    CloseIfUnusedLocked();
    return true;
}

// The caller must hold m_lock; the mutex is not recursive, so locking it here again would
// deadlock.
void CAgentLink::CloseIfUnusedLocked()
{
    if (m_closing && m_pins == 0) {
        m_socket.reset();
        m_closing = false;
    }
}

bool CAgentLink::Pin()
{
    std::lock_guard lock(m_lock);
    if (!m_socket.isValid() || m_closing)
        return false;
    ++m_pins;
    return true;
}

void CAgentLink::Unpin()
{
    std::lock_guard lock(m_lock);
    // The waiter in AdoptSocket needs m_lock to go on, so it cannot run before the pending close
    // below is done.
    if (--m_pins == 0)
        m_unpinned.notify_all();
    CloseIfUnusedLocked();
}

// The wait gives up m_lock while it sleeps, which lets Unpin through. The calling thread must not
// hold a pin itself, or it would wait out the whole kReleaseWait for its own use to end.
bool CAgentLink::AdoptSocket(UniqueFd socket)
{
    std::unique_lock lock(m_lock);
    if (!m_unpinned.wait_for(lock, kReleaseWait, [this] { return m_pins == 0; }))
        return false;
    m_socket = net::SessionSocket(std::move(socket));
    m_closing = false;
    return true;
}

// Test it before touching m_socket: a false one holds no pin. Copying is deleted because a second
// destructor would take off a pin that was never added.
class CAgentLink::SocketUse {
public:
    explicit SocketUse(CAgentLink& link)
        : m_link(link)
        , m_pinned(link.Pin())
    {
    }
    ~SocketUse()
    {
        if (m_pinned)
            m_link.Unpin();
    }
    SocketUse(const SocketUse&) = delete;
    SocketUse& operator=(const SocketUse&) = delete;
    explicit operator bool() const { return m_pinned; }

private:
    CAgentLink& m_link;
    bool m_pinned;
};

namespace agent_link {

const std::string kNoSocket = "The connection is closed.";
// Replies to earlier requests an exchange drops before it gives up on a
// peer out of step.
constexpr unsigned kMaxDroppedReplies = 8;

// The agent answers a request with its opcode, or with 17 when it cannot
// serve it.
bool answers(std::uint32_t request, std::uint32_t reply)
{
    return reply == request || reply == net::agent::opcode::kAgentError;
}

} // namespace agent_link

bool CAgentLink::Send(net::CAgentMessage& message)
{
    bool compress = false;
    {
        // The choice is made under the lock and the lock dropped before sending, since a send can
        // block and would hold up every reader of the state.
        std::lock_guard lock(m_lock);
        compress = m_compressionAccepted && m_environment.prefs.compression;
    }
    message.SetCompression(compress);
    SocketUse use(*this);
    std::string error = agent_link::kNoSocket;
    if (use && message.Send(m_socket, error))
        return true;
    SetState(kLinkFailed, QString::fromStdString(error));
    return false;
}

// Leaves the link's state alone on failure, unlike Send; the caller decides what the error means.
bool CAgentLink::Exchange(net::CAgentMessage& message, std::string& error)
{
    SocketUse use(*this);
    if (!use) {
        error = agent_link::kNoSocket;
        return false;
    }
    // Read now, because the reply replaces the request in the same message object.
    const std::uint32_t request = message.GetOpcode();
    if (!message.Transact(m_socket, false, error))
        return false;
    // Another opcode is a late or repeated reply to an earlier request: taken,
    // it would stand for this request's answer.
    for (unsigned dropped = 0; !agent_link::answers(request, message.GetOpcode()); ++dropped) {
        // Eight stray replies are dropped, each followed by another receive; a ninth ends the
        // exchange.
        if (dropped == agent_link::kMaxDroppedReplies) {
            error = "The agent keeps sending replies that answer no request.";
            return false;
        }
        if (!message.Receive(m_socket, error))
            return false;
    }
    return true;
}

CAgentLink::WaitResult CAgentLink::WaitReadable(std::uint32_t timeoutMs, int wakeFd)
{
    SocketUse use(*this);
    if (!use)
        return WaitResult::Closed;
    // The pin lasts only for this wait, so the socket may be closed before the ReceiveMessage that
    // follows, which then returns false.
    pollfd waits[2] = { { m_socket.get(), POLLIN, 0 }, { wakeFd, POLLIN, 0 } };
    const int ready = pollUntil(std::span<pollfd>(waits, wakeFd >= 0 ? 2 : 1),
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    if (ready < 0)
        return WaitResult::Failed;
    // Checked before the socket, so a stop wins when both are ready at the same time.
    if (wakeFd >= 0 && (waits[1].revents & POLLIN) != 0)
        return WaitResult::Woken;
    if (ready == 0)
        return WaitResult::TimedOut;
    // A shut down socket also polls as ready; m_closing tells that apart from data that has
    // arrived.
    std::lock_guard lock(m_lock);
    return m_closing ? WaitResult::Closed : WaitResult::Readable;
}

bool CAgentLink::ReceiveMessage(net::CAgentMessage& message)
{
    SocketUse use(*this);
    std::string holder;
    return use && message.Receive(m_socket, holder);
}

void CAgentLink::ReportErrorEx(const QString& location, const QString& action, QString& error, quint32 window,
    std::uint32_t context, std::uint32_t message, std::uint32_t lparam)
{
    // Fetched before anything else, as later calls could overwrite the last error.
    const int code = net::GetLastSocketError();
    error = QString::fromStdString(net::CSocketError(code).text());
    const QStringList labels { QStringLiteral("Timestamp"), QStringLiteral("Target server"),
        QStringLiteral("Target address"), QStringLiteral("Target port"), QStringLiteral("Action"),
        QStringLiteral("Location"), QStringLiteral("Windows Sockets error"), QStringLiteral("Error description") };
    // Labels and values are paired by position, so a new entry must go to the same place in both
    // lists.
    const QStringList values { ui::FormatCurrentDateTime(), m_definition.GetTitle(), m_definition.GetAddress(),
        m_definition.GetPort(), action, location, QString::number(code), error };
    // The two-argument form of arg replaces both places in one pass, so a "%2" inside the agent's
    // title stays as it is.
    const QString title = QStringLiteral("%1: %2").arg(m_definition.GetTitle(), error);
    LogColumns(title, labels, values, kLogTrace, kStatusError);
    PostErrorReport(window, context, message, lparam, title, FormatColumns(labels, values));
}

void CAgentLink::PostErrorReport(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam,
    const QString& title, const QStringList& lines)
{
    const std::optional<QEvent::Type> type = RegisteredMessageType(message);
    if (window == 0 || !type)
        return;
    auto report = std::make_unique<CCommsErrorReport>();
    report->context = context;
    report->lparam = lparam;
    report->title = title;
    report->lines = lines;
    m_context.Receivers().post(window, *type, 0, 0, std::move(report));
}

void CAgentLink::ReportError(const QString& location, const QString& action)
{
    QString ignored;
    ReportErrorEx(location, action, ignored, 0, 0, 0, 0);
}

// Stores only the text in the link, even when the window is 0; `state` goes into the posted record
// and m_state does not change. The record is filled from guarded fields under the lock and posted
// after it is released.
void CAgentLink::PostStatus(quint32 window, std::uint32_t context, int state, const QString& text, std::uint32_t lparam)
{
    std::unique_ptr<CCommsStatus> status;
    {
        std::lock_guard lock(m_lock);
        m_statusText = text;
        if (window == 0)
            return;
        status = std::make_unique<CCommsStatus>();
        status->unicodeAgent = m_unicodeAgent;
        status->socket = m_socket.isValid() && !m_closing ? m_socket.get() : net::kInvalidSocket;
    }
    status->context = context;
    status->lparam = lparam;
    status->state = state;
    status->text = text;
    m_context.Receivers().post(
        window, shell::MessageRegistry::type(shell::RegisteredMessage::CommsStatus), 0, 0, std::move(status));
}

void CAgentLink::AwaitReply(const ReplyAddress& address)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_lock);
    const auto awaited = std::find_if(
        m_awaited.begin(), m_awaited.end(), [&](const AwaitedReply& entry) { return entry.address == address; });
    // A repeated request only gets a new time. It keeps its place in the queue, so it can still be
    // the next to be pushed out.
    if (awaited != m_awaited.end()) {
        awaited->sentAt = now;
        return;
    }
    // With 256 addresses held, a new one pushes out the first, and SentAt then finds nothing for a
    // reply to that request.
    if (m_awaited.size() == kAwaitedLimit)
        m_awaited.pop_front();
    m_awaited.push_back({ address, now });
}

// A lookup does not remove the entry, so further replies to the same request still find it until
// it is pushed out or the next Connect clears the list.
std::optional<std::chrono::steady_clock::time_point> CAgentLink::SentAt(const ReplyAddress& address) const
{
    std::lock_guard lock(m_lock);
    const auto awaited = std::find_if(
        m_awaited.begin(), m_awaited.end(), [&](const AwaitedReply& entry) { return entry.address == address; });
    if (awaited == m_awaited.end())
        return std::nullopt;
    return awaited->sentAt;
}

} // namespace tw::connections
