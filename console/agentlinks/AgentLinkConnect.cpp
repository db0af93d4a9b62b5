// Connecting a link: the proxy chain, one TCP connection to the first hop,
// a relay through every proxy on the chain, the agent's type word, the
// access check against the session's profile, and the handshake.

#include "console/agentlinks/AgentLink.h"

#include "console/agentlinks/AgentTypeBits.h"

#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/ProxyChain.h"
#include "console/connections/AuthSvrSocket.h"
#include "console/core/LogFunctions.h"
#include "console/ui/core/CurrentTimeTexts.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/AgentPlatformNames.h"
#include "common/net/ConnectTcp.h"
#include "common/net/SocketError.h"
#include "common/net/TransportPolicy.h"
#include "common/net/WireFormat.h"

#include <arpa/inet.h>

#include <chrono>

namespace tw::connections {

namespace agent_link_connect {

// Two flags in the type word an agent answers with. For 0x30000000 both are set, and Connect
// records a Unicode agent that accepts compression.
constexpr std::uint32_t kUnicodeBit = 1u << 28;
constexpr std::uint32_t kCompressionBit = 1u << 29;
// The time-outs of the connect and the handshake.
constexpr unsigned kConnectTimeoutSeconds = 30;
constexpr int kLowWater = 16;

// Mode 3 needs the session strings the handshake makes: until then mode 2.
std::uint32_t HandshakeMode(int preference)
{
    return preference == int(net::kModeSessionKey) ? net::kModeMessageKey : std::uint32_t(preference);
}

bool IsDottedAddress(const QByteArray& address)
{
    in_addr parsed {};
    return ::inet_pton(AF_INET, address.constData(), &parsed) == 1;
}

// The size is passed along because a string_view need not end in a null character.
QString Latin1Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace agent_link_connect

// Posts the text as a progress record first and sets state 2 after it. The socket is not touched,
// so a caller that wants it closed calls CloseSocket before. The false it returns lets Connect
// fail in one statement.
bool CAgentLink::Fail(quint32 window, std::uint32_t context, std::uint32_t lparam, const QString& text)
{
    PostStatus(window, context, kLinkConnecting, text, lparam);
    SetState(kLinkFailed, text);
    return false;
}

// Runs on the calling thread and blocks until the link is secured or has failed. Each failure
// leaves state 2 with its text; `successState` is set only at the very end.
bool CAgentLink::Connect(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam,
    int successState, const QString& successText)
{
    namespace step = agent_link_connect;
    namespace field = net::agent;
    // One copy serves the whole connect, so a SetEnvironment from another thread cannot change the
    // proxies, profile or time-outs halfway.
    const LinkEnvironment environment = GetEnvironment();
    // Shutting the old socket down this early wakes a receive loop still waiting on it, so that it
    // has usually let go by the time AdoptSocket needs the place.
    CloseSocket();
    {
        std::lock_guard lock(m_lock);
        m_state = kLinkUnderWay;
        // Replies to requests sent on the old socket cannot arrive on the new one.
        m_awaited.clear();
        m_unicodeAgent = false;
        m_compressionAccepted = false;
        m_keyMatched = false;
    }

    const ProxyChain chain = ResolveProxyChain(m_definition, environment.proxies);
    if (!chain)
        return Fail(window, context, lparam, chain.error);
    PostStatus(window, context, kLinkConnecting, QStringLiteral("Initializing..."), lparam);

    // The last hop is the agent itself and those before it are proxies. The TCP connection goes to
    // the first hop only; without proxies that is the agent.
    const ProxyHop& first = chain.hops.front();
    // Leading digits alone would reach another port: "7251x" is no port.
    const std::optional<std::uint16_t> port = ValidPortText(first.port);
    if (!port)
        return Fail(window, context, lparam,
            QStringLiteral("The port \"%1\" is not a number from 1 to 65535.").arg(first.port));
    const QByteArray address = first.address.toLatin1();
    if (!step::IsDottedAddress(address))
        PostStatus(window, context, kLinkConnecting, QStringLiteral("Getting host information..."), lparam);
    PostStatus(window, context, kLinkConnecting, QStringLiteral("Creating socket..."), lparam);
    PostStatus(window, context, kLinkConnecting,
        chain.hops.size() > 1 ? QStringLiteral("Connecting to proxy...") : QStringLiteral("Connecting..."), lparam);
    net::TcpOptions options;
    options.receiveTimeout = std::chrono::seconds(step::kConnectTimeoutSeconds);
    options.sendTimeout = std::chrono::seconds(step::kConnectTimeoutSeconds);
    options.connectTimeout = std::chrono::seconds(step::kConnectTimeoutSeconds);
    options.receiveLowWater = step::kLowWater;
    options.sendLowWater = step::kLowWater;
    net::TcpConnection tcp = net::ConnectTcp(address.toStdString(), *port, options);
    if (!tcp) {
        QString error;
        // The zeros for window and message make these reports log entries only. `error` brings
        // back the socket error text, which Fail then shows to the window.
        switch (tcp.failedStep) {
        case net::ConnectStep::Resolve:
            ReportErrorEx(QStringLiteral("Connect::gethostbyname()"),
                QStringLiteral("Getting host information for %1").arg(m_definition.GetAddress()), error, 0, 0, 0, 0);
            break;
        case net::ConnectStep::CreateSocket:
            ReportErrorEx(QStringLiteral("Connect::socket()"), QStringLiteral("Creating socket"), error, 0, 0, 0, 0);
            break;
        case net::ConnectStep::Connect:
            ReportErrorEx(
                QStringLiteral("Connect::connect()"), QStringLiteral("Establishing connection"), error, 0, 0, 0, 0);
            break;
        }
        return Fail(window, context, lparam, error);
    }
    // Waits up to five seconds for a receive loop to leave the old socket, and fails when it is
    // still in use after that.
    if (!AdoptSocket(std::move(tcp.socket)))
        return Fail(window, context, lparam, QStringLiteral("The connection is still in use."));
    // Only the text reads as success here: the record carries state 0, and the link's own state
    // stays 4 while the type query, access check and handshake are still to come.
    PostStatus(window, context, kLinkConnecting, successText, lparam);

    net::CAgentMessage request(net::TransportPolicy::console(), m_context.Host());
    request.SetEncryption(step::HandshakeMode(environment.prefs.encryption));
    std::string error;
    // With hops P1, P2 and the agent, the first round asks P1 to open a link to P2, and the
    // second, through that link, asks P2 to open one to the agent. All of it runs over the one
    // socket. A single hop skips the loop.
    for (std::size_t hop = 0; hop + 1 < chain.hops.size(); ++hop) {
        const QString& current = chain.hops[hop].title;
        // The proxy's own data: asked for, not needed.
        request.Reset(net::agent::opcode::kAgentType);
        Exchange(request, error);
        const ProxyHop& next = chain.hops[hop + 1];
        PostStatus(window, context, kLinkConnecting, QStringLiteral("Opening link through proxy..."), lparam);
        request.Reset(net::agent::opcode::kRelay);
        request.PutAddress(QStringLiteral("%1:%2").arg(next.address, next.port).toStdString());
        request.PutComputer(environment.computer.toStdString());
        request.PutUsername(environment.userName.toStdString());
        request.PutAuthSvrAddress(environment.authSvrAddress.toStdString());
        if (!Exchange(request, error))
            return Fail(
                window, context, lparam, QStringLiteral("Error (%1): %2").arg(current, QString::fromStdString(error)));
        // The exchange can succeed while the proxy reports that it could not open the link. Status
        // 0 says so, and the reason is then in the reply's error field, not in `error`. Both
        // failures name the proxy that was asked.
        if (request.Get(field::kStatus) == 0) {
            return Fail(window, context, lparam,
                QStringLiteral("Error (%1): %2").arg(current, QString::fromStdString(request.Get(field::kError))));
        }
    }

    PostStatus(window, context, kLinkConnecting, QStringLiteral("Connected, getting agent data"), lparam);
    // The same question as in the loop, but every relay is open now, so the agent at the end of
    // the chain answers it.
    request.Reset(net::agent::opcode::kAgentType);
    if (!Exchange(request, error)) {
        // Reported before the close, because the report reads the last socket error and closing
        // could replace it.
        ReportError(QStringLiteral("Connect::connect()"), QStringLiteral("Getting agent data"));
        CloseSocket();
        return Fail(window, context, lparam, QStringLiteral("Getting agent data, ") + QString::fromStdString(error));
    }
    const std::uint32_t typeWord = request.Get(field::kType);
    {
        std::lock_guard lock(m_lock);
        m_unicodeAgent = (typeWord & step::kUnicodeBit) != 0;
        m_compressionAccepted = (typeWord & step::kCompressionBit) != 0;
    }

    QString refusal;
    // Skipped when the caller checks the type itself or the profile allows all types. Otherwise
    // CanConnectTo fills `refusal` with the reason. The check stands before SecureLink, so a
    // refused agent never gets as far as the handshake.
    if (m_checkAccess && !environment.profile.IsAllAgentTypes()
        && !environment.profile.CanConnectTo(
            typeWord & kAgentTypeMask, typeWord & kAgentSubtypeMask, m_definition.IsProxyServer(), refusal)) {
        CloseSocket();
        // This logs the refusal and posts the full report; the Fail after it adds the progress
        // record and sets state 2.
        ConnectFailedAccess(window, context, message, lparam, typeWord, refusal);
        return Fail(window, context, lparam, refusal);
    }

    int code = 0;
    QString text;
    // The failure text comes from SecureLink, so it is set as the link's text without posting
    // another record here.
    if (!SecureLink(window, context, lparam, code, text)) {
        CloseSocket();
        SetState(kLinkFailed, text);
        return false;
    }
    {
        // Until now the 30 second time-outs of the connect were in force; the user's preferences
        // replace them for normal traffic. No pin is held here, so the lock is what keeps another
        // thread from closing the descriptor between the test and the calls.
        std::lock_guard lock(m_lock);
        if (m_socket.isValid()) {
            const net::CSocketOptions socketOptions(m_socket.get());
            socketOptions.SetRecvTimeout(environment.prefs.recvTimeout);
            socketOptions.SetSendTimeout(environment.prefs.sendTimeout);
        }
    }
    SetState(successState, successText);
    return true;
}

// The log and the window get the same lines. Without a window or a known message only the log
// entry is made.
void CAgentLink::ConnectFailedAccess(quint32 window, std::uint32_t context, std::uint32_t message, std::uint32_t lparam,
    std::uint32_t typeWord, const QString& error)
{
    const QStringList lines = AccessRefusalLines(m_definition, typeWord, error);
    LogError(error, lines);
    PostErrorReport(window, context, message, lparam, error, lines);
}

// Uses nothing but its arguments, so a caller that makes the access check itself can log a refusal
// in the same form. The masks take the type and subtype out of the word, leaving flags such as the
// Unicode bit behind.
QStringList CAgentLink::AccessRefusalLines(
    const CAgentDefinition& definition, std::uint32_t typeWord, const QString& error)
{
    namespace step = agent_link_connect;
    return {
        QStringLiteral("Timestamp ..........: %1").arg(ui::FormatCurrentDateTime()),
        QStringLiteral("Target agent .......: %1").arg(definition.GetTitle()),
        QStringLiteral("Target address .....: %1").arg(definition.GetAddress()),
        QStringLiteral("Target port ........: %1").arg(definition.GetPort()),
        QStringLiteral("Agent type .........: %1").arg(step::Latin1Text(net::AgentTypeName(typeWord & kAgentTypeMask))),
        QStringLiteral("Agent subtype ......: %1")
            .arg(step::Latin1Text(net::AgentSubtypeName(typeWord & kAgentSubtypeMask))),
        QStringLiteral("Action .............: Connect::connect()"),
        QStringLiteral("Location ...........: Access checks"),
        QStringLiteral("Error description ..: %1 (see profile)").arg(error),
    };
}

} // namespace tw::connections
