#pragma once
// Fetching this agent's keys from an authorization server with an
// installation key: opcode 20 as an agent (component 2) on a connection of
// its own, with the request and the sealed reply every installing component
// shares (InstallationKeyExchange.h). Requests go out in mode 2 with the
// console revision of the transport.

#include "base/Result.h"
#include "common/security/InstallationKeyExchange.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::net {
class CommsHost;
}

namespace tw::agent {

// The port an authorization server listens on unless configured otherwise.
inline constexpr std::uint16_t kDefaultAuthServerPort = 7250;

struct ServerAddress {
    std::string host; // a name, an IPv4 address, or an IPv6 address without brackets
    std::uint16_t port = kDefaultAuthServerPort;

    // "host:port", with brackets around an IPv6 address.
    std::string Target() const;
};

// "<host>", "<host>:<port>", "[<IPv6 address>]" or "[<IPv6 address>]:<port>"
// (a bare IPv6 address takes the default port); none when the text is none
// of these or the port is not a decimal number from 1 to 65535.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);

// Asks the server for the domain key that the installation key (its shown or
// full text, in any letter case, blanks around it ignored) opens for an agent.
// Fails before connecting with "The given installation key is not in a valid
// format."; then with the connection's failure, the server's refusal, or the
// reply's security error. `timeout` bounds the connect and each wait for the
// reply. `host` receives the transport's error reports and must outlive the call.
Result<security::InstalledDomainKey> RequestAgentKey(const ServerAddress& server, std::string_view installationKey,
    net::CommsHost& host, std::chrono::seconds timeout = std::chrono::seconds(60));

} // namespace tw::agent
