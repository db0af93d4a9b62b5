/*
 * Exchanges an installation key for an agent's domain key in one request to an Authorization
 * Server. The key is checked and a nonce drawn before a connection is made, so a malformed key
 * costs no network traffic. Each step's failure is returned as its Status, and nothing is retried.
 */
#include "agent/InstallationKeyClient.h"

#include "agent/ProxyRelay.h"
#include "common/net/AuthSvrMessage.h"
#include "common/security/InstallationKey.h"
#include "common/text/HostPortText.h"
#include "platform/codec/CharClass.h"
#include "platform/posix/SyncEvent.h"

namespace tw::agent {
namespace {

constexpr std::uint32_t kRequestMode = 2;

} // namespace

std::string ServerAddress::Target() const
{
    // A colon in the host marks an IPv6 address, which needs brackets to keep its own colons apart
    // from the port's.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ServerAddress> ParseServerAddress(std::string_view text)
{
    const std::optional<text::HostPort> parsed = text::ParseHostPort(text);
    if (!parsed)
        return std::nullopt;
    return ServerAddress { parsed->host, parsed->port.value_or(kDefaultAuthServerPort) };
}

Result<security::InstalledDomainKey> RequestAgentKey(
    const ServerAddress& server, std::string_view installationKey, net::CommsHost& host, std::chrono::seconds timeout)
{
    const security::CInstallationKey key(text::TrimWhiteSpace(installationKey));
    if (!key.IsValid())
        return Status::error("The given installation key is not in a valid format.");
    const auto nonce = security::DrawInstallationNonce();
    if (!nonce)
        return nonce.status();

    // Nothing sets this event, so it never cuts the connecting short.
    const SyncEvent never(SyncEvent::Reset::Manual);
    const auto connected = ConnectTarget(server.Target(), timeout, never);
    if (!connected)
        return connected.status();
    // `connected` keeps the socket and must stay in scope until the exchange is over.
    const net::Socket socket = connected->get();
    net::CSocketOptions(socket).SetRecvTimeout(static_cast<unsigned>(timeout.count()));
    net::CSocketOptions(socket).SetSendTimeout(static_cast<unsigned>(timeout.count()));

    net::CAuthSvrMessage message(net::TransportPolicy::console(), host);
    message.SetEncryption(kRequestMode);
    message.Reset(security::kUseInstallationKeyOpcode);
    security::PutInstallationKeyRequest(message, key, security::kComponentAgents, *nonce);
    std::string error;
    if (!message.Transact(socket, false, error))
        return Status::error("The Authorization Server at " + server.Target()
            + " did not answer: " + (error.empty() ? std::string("the connection was closed") : error));
    // The message now holds the reply, which is opened with the same key and nonce that made the
    // request.
    return security::OpenInstallationKeyReply(message, key, *nonce);
}

} // namespace tw::agent
