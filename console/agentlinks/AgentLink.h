#pragma once
// CAgentLink: the console's one TCP connection to one agent, made directly
// or through a chain of proxy servers, and secured by the handshake. It owns
// the socket with its session strings, a copy of the agent definition, a
// copy of what the console's settings and session say (LinkEnvironment), the
// agent's capability bits, a state with its status text, the results of the
// last handshake and the requests whose replies are awaited.
//
// States: 3 idle (new), 4 while a connect runs, 1 connected, 2 failed. The
// state never reads 1 or 2 before the connect and its handshake have ended;
// the progress records of a connect carry state 0.
//
// Threads: the thread that owns the link (a connection thread, or the
// creator of a link made outside the storage) connects, secures and sends.
// A receive loop of another connection reads replies from the same socket;
// it holds the link (shared), so the socket it reads can never be a closed
// and reused descriptor: CloseSocket shuts the socket down at once, which
// ends every wait on it, and the descriptor itself is closed only when no
// send or receive uses it any more. The state, the text, the flags and the
// awaited requests are under the link lock, never held across a send or a
// receive.

#include "console/agentlinks/LinkEnvironment.h"
#include "console/agentlinks/ReplyAddress.h"
#include "console/agents/AgentDefinition.h"

#include "common/net/SessionSocket.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tw::net {
class CAgentMessage;
}

namespace tw::connections {

class ConnectionsContext;

enum LinkState : int {
    kLinkConnecting = 0, // progress records only
    kLinkConnected = 1,
    kLinkFailed = 2,
    kLinkIdle = 3,
    kLinkUnderWay = 4, // the link's state while a connect runs
};

class CAgentLink {
public:
    // How many awaited reply addresses a link remembers (the oldest go).
    static constexpr std::size_t kAwaitedLimit = 256;
    // How long a connect waits for the receive loop still reading the old
    // socket (woken by the close) to let go of it.
    static constexpr std::chrono::milliseconds kReleaseWait { 5000 };

    // A link outside the storage has slot id 0. `context` must outlive it.
    // Takes the environment from the context: call on the user-interface
    // thread.
    CAgentLink(ConnectionsContext& context, int slotId);
    // A link with the environment given (any thread).
    CAgentLink(ConnectionsContext& context, int slotId, LinkEnvironment environment);
    ~CAgentLink();
    CAgentLink(const CAgentLink&) = delete;
    CAgentLink& operator=(const CAgentLink&) = delete;

    void SetTarget(const CAgentDefinition& definition, const QString& requester);
    const CAgentDefinition& GetAgentDefinition() const { return m_definition; }
    const QString& GetRequester() const { return m_requester; }
    void SetSlotId(int id) { m_slotId = id; }
    int GetSlotId() const { return m_slotId; }
    // Replaces the environment the next connect and send read.
    void SetEnvironment(const LinkEnvironment& environment);
    LinkEnvironment GetEnvironment() const;

    bool IsUnicodeAgent() const;
    // The socket's descriptor number, for records and log lines only; -1
    // when there is none.
    net::Socket GetSocket() const;

    int GetState(QString& text) const;
    int GetStateOnly() const;
    void SetState(int state, const QString& text);
    void SetStateCode(int state);
    void SetStatusText(const QString& text);

    // Results of the last handshake.
    int GetMatchedKeyIndex() const;
    int GetAgentKeyIndex() const;
    bool IsKeyMatched() const;

    // Shuts the socket down (ending every wait on it) and closes it once no
    // send or receive uses it; the state does not change. Harmless twice.
    bool CloseSocket();

    // Sends one message (compressed when the agent accepts it and the
    // preference asks for it). On failure: state 2, the socket error text as
    // status text, false; the socket stays open.
    bool Send(net::CAgentMessage& message);
    // One request and its reply on the link's socket, for the connect and
    // for the tools that talk to an agent synchronously. `error` gets the
    // socket or protocol error text. The reply is the next message with the
    // request's opcode or 17; messages of other opcodes before it (replies
    // to earlier requests) are dropped.
    bool Exchange(net::CAgentMessage& message, std::string& error);
    // A receive loop's wait: up to `timeoutMs` for the socket to become
    // readable, or for `wakeFd` (another connection's stop) to be signalled.
    // A signal does not end it (the console's children end while it waits):
    // TimedOut only once the whole time has passed.
    enum class WaitResult { Readable, TimedOut, Woken, Closed, Failed };
    WaitResult WaitReadable(std::uint32_t timeoutMs, int wakeFd);
    // Receives one message; false when the socket is closed or the
    // message could not be read.
    bool ReceiveMessage(net::CAgentMessage& message);

    // Error report of a socket failure (see the .cpp); `error` gets the
    // socket error text. No report is posted without a window and message.
    void ReportErrorEx(const QString& location, const QString& action, QString& error, quint32 window,
        std::uint32_t context, std::uint32_t message, std::uint32_t lparam);
    void ReportError(const QString& location, const QString& action);
    // Records the state and text and posts a status record (0: none when
    // the window is 0 or gone).
    void PostStatus(quint32 window, std::uint32_t context, int state, const QString& text, std::uint32_t lparam);

    // A caller that checks the agent's type against the profile itself once
    // the link is secure (CAgentScriptRun, which says goodbye when refused):
    // the connects of this link then let every type through.
    void LeaveAccessCheckToCaller() { m_checkAccess = false; }
    // AgentLinkConnect.cpp: the proxy chain, the agent's type and the access
    // check, then SecureLink.
    bool Connect(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam, int successState,
        const QString& successText);
    // The nine lines an access refusal logs: when, the agent's definition,
    // type and subtype, and the refusal "(see profile)".
    static QStringList AccessRefusalLines(
        const CAgentDefinition& definition, std::uint32_t typeWord, const QString& error);
    // AgentLinkSecure.cpp: the handshake on the open socket; code 0 or 5.
    bool SecureLink(quint32 window, std::uint32_t context, std::uint32_t lparam, int& code, QString& text);

    // The requests whose replies are awaited (sent requests add theirs),
    // each with the steady time of its latest send.
    void AwaitReply(const ReplyAddress& address);
    // When the request was last sent; none when its reply is not awaited.
    std::optional<std::chrono::steady_clock::time_point> SentAt(const ReplyAddress& address) const;

private:
    class SocketUse; // keeps the socket open for one send or receive
    bool Fail(quint32 window, std::uint32_t context, std::uint32_t lparam, const QString& text);
    void ConnectFailedAccess(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam,
        std::uint32_t typeWord, const QString& error);
    void NoteCompatibility();
    // Posts a CCommsErrorReport to the window with the message (an index in
    // the registered-message table); nothing without a window or message.
    void PostErrorReport(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam,
        const QString& title, const QStringList& lines);
    // Pins the socket for a send or a receive; false when there is none.
    bool Pin();
    void Unpin();
    void CloseIfUnusedLocked();
    // Puts a new socket in place once the old one's last user has let go
    // (at most kReleaseWait); false when it is still in use.
    bool AdoptSocket(UniqueFd socket);

    ConnectionsContext& m_context;
    mutable std::mutex m_lock;
    bool m_compressionAccepted = false; // guarded by m_lock
    bool m_unicodeAgent = false; // guarded by m_lock
    int m_state = kLinkIdle; // guarded by m_lock
    int m_slotId = 0;
    bool m_checkAccess = true;
    CAgentDefinition m_definition;
    net::SessionSocket m_socket; // descriptor and keys guarded by m_lock; used unlocked while pinned
    int m_pins = 0; // guarded by m_lock: sends and receives using m_socket
    std::condition_variable m_unpinned; // m_pins fell to 0
    bool m_closing = false; // guarded by m_lock: shut down, close when unpinned
    QString m_statusText; // guarded by m_lock
    QString m_requester;
    LinkEnvironment m_environment; // guarded by m_lock
    int m_matchedKeyIndex = 0; // guarded by m_lock
    int m_agentKeyIndex = 0; // guarded by m_lock
    bool m_keyMatched = false; // guarded by m_lock
    struct AwaitedReply {
        ReplyAddress address;
        std::chrono::steady_clock::time_point sentAt;
    };
    std::deque<AwaitedReply> m_awaited; // guarded by m_lock
};

} // namespace tw::connections
