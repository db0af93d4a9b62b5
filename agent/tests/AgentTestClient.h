#pragma once
// The console's side of the agent conversation for tests and benchmarks,
// built on common/: one connection to 127.0.0.1, one CAgentMessage with the
// console revision of the transport for requests and replies, the console's
// half of the security handshake with the per-socket session strings, and
// the proxy hop of opcode 37.

#include "common/net/AgentMessage.h"
#include "common/net/SessionSocket.h"

#include "platform/posix/UniqueFd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::agent::testing {

struct SecureOptions {
    bool mode3 = true; // the "Comms Encryption" preference 3, else 2
    std::optional<std::uint32_t> domainId; // the authorization server's domain, when it has one
    // The keys the answer to the agent's challenge is made with, when they
    // are to differ from the keys (a console that cannot prove its key).
    std::optional<std::vector<std::string>> answerKeys;
};

struct SecureResult {
    bool secured = false;
    std::string error; // the console's text when not secured
    bool member = false; // the agent's answer to 36
    bool useDomain = false;
    std::uint32_t agentChoice = 0; // "Count 2" of the reply to 25
    bool compatibility = false; // secured without session strings
};

class AgentTestClient {
public:
    // Connects to 127.0.0.1:port; receives give up after 30 seconds of silence.
    explicit AgentTestClient(std::uint16_t port);
    ~AgentTestClient();
    AgentTestClient(const AgentTestClient&) = delete;
    AgentTestClient& operator=(const AgentTestClient&) = delete;

    bool IsConnected() const { return m_socket.isValid(); }
    void Close();
    int Socket() const { return m_socket.get(); }

    net::CAgentMessage& Message() { return *m_message; }
    // Resets the message for a request: the client's mode (2, or 3 once
    // secured with session strings) and Unicode flag.
    net::CAgentMessage& Request(std::uint32_t opcode);
    bool Transact();
    bool SendOnly();
    bool Receive();
    // Sends bytes as they are.
    bool SendBytes(const std::vector<std::uint8_t>& bytes);
    // True when the agent closes the connection (a read returns nothing).
    bool PeerClosed();

    // 22, then 37 with "Address" = the target; true when the proxy answered
    // "Status" 1 (from then on the connection reaches the target).
    bool Relay(const std::string& target, std::string* error = nullptr);
    // The console's security handshake with these keys.
    SecureResult SecureLink(const std::vector<std::string>& keys, const SecureOptions& options = {});

    void SetUnicode(bool on) { m_unicode = on; }
    std::uint32_t Mode() const { return m_mode; }
    // "Status" and "Error" of the last reply.
    std::uint32_t Status() const;
    std::string Error() const;

private:
    net::SessionSocket m_socket;
    std::uint32_t m_mode = 2;
    bool m_unicode = false;
    std::unique_ptr<net::CAgentMessage> m_message;
};

} // namespace tw::agent::testing
