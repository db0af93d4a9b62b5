#include "agent/InstallationKeyClient.h"

#include "agent/ProxyRelay.h"
#include "common/net/AuthSvrMessage.h"
#include "common/security/InstallationKey.h"
#include "common/text/DecimalText.h"
#include "platform/codec/CharClass.h"
#include "platform/posix/SyncEvent.h"

#include <algorithm>

namespace tw::agent {
namespace {

constexpr std::uint32_t kRequestMode = 2;

} // namespace

std::string ServerAddress::Target() const
{
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ServerAddress> ParseServerAddress(std::string_view text)
{
    ServerAddress address;
    std::string_view portText;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        portText = rest.empty() ? std::string_view() : rest.substr(1);
        if (!rest.empty() && portText.empty())
            return std::nullopt;
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const std::size_t colon = text.find(':');
        address.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (portText.empty())
            return std::nullopt;
    } else {
        address.host = text;
    }
    if (address.host.empty())
        return std::nullopt;
    if (!portText.empty()) {
        const auto port = text::ParsePort(portText);
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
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

    const SyncEvent never(SyncEvent::Reset::Manual);
    const auto connected = ConnectTarget(server.Target(), timeout, never);
    if (!connected)
        return connected.status();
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
    return security::OpenInstallationKeyReply(message, key, *nonce);
}

} // namespace tw::agent
