#pragma once
// CAuthSvrClient, the server's own build: the client side of another
// authorization server, as far as cloning its Enhanced Security needs it.
// Requests go out unencrypted (mode 0) and replies are read with the server
// revision of the message transport.
//
// Used by one thread; the object owns its socket.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/net/SocketOptions.h"
#include "platform/posix/UniqueFd.h"

namespace tw::net {
class CAuthSvrMessage;
}

namespace tw::authserver {

struct CloneKeys {
    std::uint32_t domainId = 0;
    std::string domainName;
    // Ten entries each, slot by slot; "" where the source has no key pair.
    std::vector<std::string> maintenanceKeys;
    std::vector<std::string> internalKeys;
};

class CAuthSvrClient {
public:
    CAuthSvrClient();
    ~CAuthSvrClient();
    CAuthSvrClient(const CAuthSvrClient&) = delete;
    CAuthSvrClient& operator=(const CAuthSvrClient&) = delete;

    // Connects to the server (a dotted address or a name; the port as
    // decimal text, from 1 to 65535), then asks its version (opcode 19) and
    // domain (opcode 21).
    bool Connect(const std::string& address, const std::string& port, std::string& errorText);

    // Opcode 20 as an authorization server (component 4) with the key text,
    // optionally followed by modifiers each introduced by "/" (only MIGRATE:
    // no nonce is sent or checked, for servers that predate it). The keys
    // come back unsealed.
    bool RequestCloneKeys(const std::string& keyText, CloneKeys& keys, std::string& errorText);

    std::uint32_t ServerVersion() const { return m_version; }
    bool DomainEnabled() const { return m_domainEnabled; }
    std::uint32_t DomainId() const { return m_domainId; }

private:
    // Sends the prepared request and reads the reply; false with the
    // transport's error text when no reply arrived, and false with a text
    // saying so when bytes no request asked for were waiting or the reply
    // answers another opcode. A failed exchange closes the connection: a
    // late reply is never read as the next request's answer.
    bool transact(std::string& errorText);

    UniqueFd m_socket;
    std::unique_ptr<net::CAuthSvrMessage> m_message;
    std::uint32_t m_version = 0;
    bool m_domainEnabled = false;
    std::uint32_t m_domainId = 0;
};

} // namespace tw::authserver
