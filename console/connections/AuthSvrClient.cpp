#include "console/connections/AuthSvrClient.h"

#include "console/connections/AuthSvrReconnectHandler.h"
#include "console/connections/AuthSvrSocket.h"

#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/net/WireFormat.h"
#include "common/security/SecurityKeyStore.h"
#include "console/core/LogFunctions.h"
#include "platform/hostinfo/HostInfo.h"

#include <cstdio>
#include <cstdlib>

namespace tw::connections {

namespace {

constexpr int kNotConnected = 10057; // WSAENOTCONN

constexpr std::uint32_t kFlagServerProxy = 1;
constexpr std::uint32_t kFlagLocks = 2;

// The user chose to close the console: nothing more is asked of anyone, but
// what the log still holds goes out first.
void endProcess(int exitCode)
{
    FlushQueuedLogEntries();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace

CAuthSvrClient::CAuthSvrClient(
    net::CommsHost& host, const security::CSecurityKeyStore& keys, const CommsPreferencesSource& settings)
    : m_host(host)
    , m_keys(keys)
    , m_message(net::TransportPolicy::console(), host)
    , m_settings(settings)
    , m_exit(endProcess)
{
}

CAuthSvrClient::~CAuthSvrClient()
{
    CloseSocket();
}

bool CAuthSvrClient::Connect(const QString& address, const QString& port, QString& error)
{
    m_address = address;
    m_port = port;
    CloseSocket();
    error.clear();
    m_serverVersion = 0;
    m_domainInfoReceived = false;
    m_enhancedSecurity = false;
    m_domainId = 0;
    m_statusSessionId = 0;
    m_serverProxy = false;
    m_locksSupported = false;
    if (!m_reconnecting)
        m_heldLocks.clear();

    m_socket = net::SessionSocket(OpenAuthSvrSocket(address, port, m_connectTimeout, error));
    if (!m_socket.isValid()) {
        notifyChanged();
        return false;
    }

    // Mode 3 needs the session strings of a secure link; until then "most
    // secure" sends mode 2. Values the preference does not define do too.
    const int encryption = m_settings.GetCommsPreferences().encryption;
    m_mode = encryption == net::kModeNone || encryption == net::kModeInverted ? static_cast<std::uint32_t>(encryption)
                                                                              : net::kModeMessageKey;

    BeginRequest(authsvr::kGetServerVersion);
    m_serverVersion = SendRequest() ? m_message.Get(authsvr::server_version::kVersion) : 0;

    BeginRequest(authsvr::kGetDomainInfo);
    if (SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0) {
        m_domainInfoReceived = true;
        m_enhancedSecurity = m_message.Get(authsvr::domain_info::kEnhancedSecurity);
        m_domainId = m_message.Get(authsvr::domain_info::kDomainId);
    }

    BeginRequest(authsvr::kNewSession);
    if (SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0)
        m_statusSessionId = m_message.Get(authsvr::status_report::kSessionId);

    BeginRequest(authsvr::kGetConfigFlags);
    const std::uint32_t flags = SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0
        ? m_message.Get(authsvr::config_flags::kFlags)
        : 0;
    m_serverProxy = (flags & kFlagServerProxy) != 0;
    m_locksSupported = (flags & kFlagLocks) != 0;
    notifyChanged();
    return true;
}

void CAuthSvrClient::notifyChanged() const
{
    if (m_changed)
        m_changed();
}

void CAuthSvrClient::CloseSocket()
{
    if (!m_socket.isValid())
        return;
    m_socket.reset();
    m_message.SetSendSessionKey({});
    m_message.SetReceiveSessionKey({});
}

bool CAuthSvrClient::Transact(QString& error, const std::function<void()>& rebuild)
{
    if (!m_reconnectHandler || m_reconnecting)
        return Exchange(error);

    // Sending finishes the image in place and the reply replaces it, and the
    // reconnect itself exchanges messages: the request is kept aside.
    net::CAuthSvrMessage request(net::TransportPolicy::console(), m_host);
    request.CopyFrom(m_message);
    while (!Exchange(error)) {
        m_reconnecting = true;
        const bool reconnected = m_reconnectHandler->Reconnect(*this, error);
        m_reconnecting = false;
        if (!reconnected) {
            m_exit(kExitReconnectCancelled);
            return false;
        }
        if (!m_user.isEmpty())
            RegisterUser(m_user, m_computer);
        RetakeLocks();
        if (rebuild) {
            rebuild();
            continue;
        }
        // The request goes out as the new link sends: its mode and strings.
        const std::string send = m_message.GetSendSessionKey();
        const std::string receive = m_message.GetReceiveSessionKey();
        m_message.CopyFrom(request);
        m_message.SetEncryption(m_mode);
        m_message.SetSendSessionKey(send);
        m_message.SetReceiveSessionKey(receive);
    }
    return true;
}

bool CAuthSvrClient::SendRequest()
{
    QString ignored;
    return Transact(ignored);
}

bool CAuthSvrClient::Exchange(QString& error)
{
    std::string holder;
    bool exchanged = false;
    const std::uint32_t opcode = m_message.GetOpcode();
    if (!m_socket.isValid()) {
        holder = net::CSocketError(kNotConnected).text();
    } else if (net::bytesWaiting(m_socket.get())) {
        // Sent while no request was outstanding: a reply sent twice, or a
        // peer out of step.
        holder = "The Authorization Server sent a message that no request asked for.";
    } else if (m_message.SendReceive(m_socket, holder)) {
        // The server answers with the request's opcode: another one is the
        // reply to an earlier request.
        exchanged = m_message.GetOpcode() == opcode;
        if (!exchanged)
            holder = "The Authorization Server answered request " + std::to_string(opcode) + " with a reply to request "
                + std::to_string(m_message.GetOpcode()) + ".";
    }
    // A request that got no reply may still be answered, and nothing in a
    // reply names its request: kept, the connection would hand that late
    // reply, or the copy waiting now, to the next request as its answer.
    if (!exchanged)
        CloseSocket();
    error = QString::fromStdString(holder);
    return exchanged;
}

bool CAuthSvrClient::ReplyStatus(QString& error) const
{
    if (m_message.Get(authsvr::reply::kStatus) != 0)
        return true;
    error = QString::fromStdString(m_message.Get(authsvr::reply::kErrorText));
    return false;
}

net::CAuthSvrMessage& CAuthSvrClient::BeginRequest(std::uint32_t opcode, bool compressible, bool unicodeLines)
{
    m_message.SetEncryption(m_mode);
    m_message.SetUnicode(unicodeLines);
    m_message.Reset(opcode);
    m_message.SetCompression(compressible && m_serverVersion != 0 && m_settings.GetCommsPreferences().compression);
    return m_message;
}

QString CAuthSvrClient::LocalComputerName()
{
    return QString::fromStdString(hostinfo::GetHostInfo().GetComputerName());
}

} // namespace tw::connections
