#include "libs/authclient/src/ClientLink.h"

#include "common/net/AuthSvrFields.h"
#include "common/net/ConnectTcp.h"
#include "common/net/LastError.h"
#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "common/net/WireFormat.h"
#include "common/text/Format.h"
#include "libs/authclient/src/ReceiveBefore.h"
#include "libs/authclient/src/SocketErrorText.h"
#include "platform/posix/UniqueFd.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace tw::authclient {
namespace {

constexpr std::chrono::seconds kDefaultReplyLimit { 300 };
// A reply's deadline lies on the steady clock, whose nanoseconds hold some
// 292 years: a longer limit waits a century.
constexpr std::chrono::seconds kLongestReplyLimit = std::chrono::hours(24 * 36525);
constexpr const char* kReplyLimitVariable = "TARNWELL_AUTHSVR_REPLY_LIMIT";
// The opcode-26 reply holds two fields; anything far larger is not one.
constexpr std::uint32_t kMaxFlagsReply = 64 * 1024;

std::chrono::seconds replyLimitFromEnvironment()
{
    const char* value = std::getenv(kReplyLimitVariable);
    const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
    return seconds > 0 ? std::chrono::seconds(std::min<long>(seconds, kLongestReplyLimit.count())) : kDefaultReplyLimit;
}

std::string lastSystemText()
{
    return text::CLastError(static_cast<std::uint32_t>(net::GetLastSocketError())).GetText();
}

std::string connectErrorText(net::ConnectStep step, const std::string& host, std::uint16_t port)
{
    switch (step) {
    case net::ConnectStep::Resolve:
        return text::FormatText("Error getting host info for %s - %s", host.c_str(), lastSystemText().c_str());
    case net::ConnectStep::CreateSocket:
        return "Error creating socket - " + lastSystemText();
    case net::ConnectStep::Connect:
        break;
    }
    return text::FormatText(
               "Error connecting to '%s' port %d - %s", host.c_str(), static_cast<int>(port), lastSystemText().c_str())
        + "\n\nCheck that '" + host
        + "' is the correct address, that KORAuthSvr is started and the KORAuthSvr TCP/IP server is running.";
}

} // namespace

ClientLink& ClientLink::Instance()
{
    static ClientLink link(replyLimitFromEnvironment());
    return link;
}

ClientLink::ClientLink(std::chrono::seconds replyLimit)
    : m_replyLimit(replyLimit)
{
}

ClientLink::~ClientLink()
{
    closeSocket();
}

void ClientLink::SetAddress(std::string host, int port)
{
    host.resize(std::min(host.size(), kMaxHostBytes));
    // Cut to 16 bits, 65536 + 7250 would name port 7250.
    const std::uint16_t number = port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
    std::lock_guard lock(m_lock);
    std::lock_guard state(m_stateLock);
    // A connection to another server than the one now named would carry the
    // next requests there: it is closed, and the next request connects anew.
    if (IsConnected() && (host != m_connectedHost || number != m_connectedPort))
        closeSocket();
    m_host = std::move(host);
    m_port = number;
}

bool ClientLink::IsAddressSet() const
{
    std::lock_guard state(m_stateLock);
    return !m_host.empty();
}

std::string ClientLink::LastError() const
{
    std::lock_guard state(m_stateLock);
    return m_lastError;
}

void ClientLink::SetLastError(std::string text)
{
    std::lock_guard state(m_stateLock);
    m_lastError = std::move(text);
}

std::string ClientLink::connectedPeer() const
{
    std::lock_guard state(m_stateLock);
    // An IPv6 address goes in brackets (once: it may have come in them), so
    // that the text reads back as host and port.
    const bool v6 = m_connectedHost.find(':') != std::string::npos && !m_connectedHost.starts_with('[');
    return text::FormatText(v6 ? "[%s]:%d" : "%s:%d", m_connectedHost.c_str(), static_cast<int>(m_connectedPort));
}

bool ClientLink::Connect(const std::string& host, std::uint16_t port)
{
    std::lock_guard lock(m_lock);
    closeSocket();
    {
        std::lock_guard state(m_stateLock);
        m_lastError.clear();
        m_connectedHost = host;
        m_connectedPort = port;
        // The flags are this server's, read below once it is reached: until
        // then none, not those of the server connected before.
        m_configFlags = 0;
    }

    // No address at all reports the failed host look-up, as it always has.
    if (port == 0 && !host.empty()) {
        SetLastError(
            text::FormatText("Error connecting to '%s' - the port is not a number from 1 to 65535", host.c_str()));
        return false;
    }
    const net::TcpOptions options { kSocketTimeout, kSocketTimeout };
    net::TcpConnection connection = net::ConnectTcp(host, port, options);
    if (!connection) {
        SetLastError(connectErrorText(connection.failedStep, host, port));
        return false;
    }

    const net::Socket connected = connection.socket.release();
    m_owner = ::getpid();
    m_socket = connected;
    const std::uint32_t flags = readConfigFlags(connected);
    std::lock_guard state(m_stateLock);
    m_configFlags = flags;
    return true;
}

bool ClientLink::AutoConnect()
{
    std::string host;
    std::uint16_t port = 0;
    {
        std::lock_guard state(m_stateLock);
        host = m_host;
        port = m_port;
    }
    return Connect(host, port);
}

void ClientLink::Disconnect()
{
    std::lock_guard lock(m_lock);
    closeSocket();
}

void ClientLink::closeSocket()
{
    const UniqueFd closing(m_socket.exchange(net::kInvalidSocket));
}

std::uint32_t ClientLink::ConfigFlags(std::uint32_t mask)
{
    if (!IsConnected())
        AutoConnect();
    std::lock_guard state(m_stateLock);
    return mask == 0 ? m_configFlags : m_configFlags & mask;
}

// GetConfigFlags as a bare header, answered with typed fields. The fields are read as they arrive (the server answers
// this request unencrypted); a short or malformed reply leaves the flags at 0.
std::uint32_t ClientLink::readConfigFlags(net::Socket socket)
{
    std::uint8_t header[net::kHeaderSize];
    net::MessageHeader { static_cast<std::uint32_t>(net::kHeaderSize), net::kModeNone, 0,
        net::authsvr::kGetConfigFlags }
        .write(header);
    if (net::sendBytes(socket, header, sizeof header) != static_cast<long>(sizeof header))
        return 0;
    // The whole reply has one socket time-out.
    const auto deadline = std::chrono::steady_clock::now() + kSocketTimeout;
    if (receiveBefore(socket, header, sizeof header, deadline) != Received::All)
        return 0;
    const net::MessageHeader reply = net::MessageHeader::read(header);
    if (reply.totalSize < net::kHeaderSize || reply.totalSize > kMaxFlagsReply)
        return 0;
    std::vector<std::uint8_t> body(reply.totalSize - net::kHeaderSize);
    if (receiveBefore(socket, body.data(), body.size(), deadline) != Received::All)
        return 0;

    std::uint32_t flags = 0;
    for (std::size_t offset = 0; body.size() - offset >= net::kRecordHeaderSize;) {
        const std::uint8_t* field = body.data() + offset;
        const std::uint32_t index = net::loadLe32(field);
        const std::uint32_t type = net::loadLe32(field + 4);
        const std::uint32_t length = net::loadLe32(field + 12);
        const std::size_t room = body.size() - offset - net::kRecordHeaderSize;
        if (length > room)
            break;
        if (type == net::DT_UINT && index == net::authsvr::config_flags::kFlags.index && length >= 4)
            flags = net::loadLe32(field + net::kRecordHeaderSize);
        offset += net::kRecordHeaderSize + length;
    }
    return flags;
}

bool ClientLink::checkLink()
{
    SetLastError({});
    const net::Socket socket = m_socket;
    pollfd watch { socket, POLLIN, 0 };
    if (::poll(&watch, 1, 0) <= 0)
        return true;
    std::uint8_t byte = 0;
    const long peeked = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // No request is outstanding, so these bytes answer none of ours (a reply
    // sent twice, a peer out of step). Nothing in a reply names its request:
    // kept, they would be read as the next request's reply.
    if (peeked > 0) {
        SetLastError("Unexpected data from " + connectedPeer() + " before a request; the connection was closed");
        return false;
    }
    if (peeked == 0) {
        SetLastError("Connection lost with " + connectedPeer());
        return false;
    }
    const int code = net::SetLastSocketErrorFromErrno();
    if (code == net::WSAEWOULDBLOCK)
        return true;
    SetLastError(SocketErrorText(code));
    return false;
}

} // namespace tw::authclient
