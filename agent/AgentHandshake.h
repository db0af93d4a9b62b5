#pragma once
// AgentHandshake: the agent's side of the security handshake on one
// connection, on top of the pure agent half (AgentHalf.h).
//
//   36  "Domain ID": "Status" 1 and "Use Domain" (whether the agent holds
//       keys of that domain) when it is the agent's domain (the configured
//       one, else the one its installation key recorded), else "Status" 0
//       and a text.
//   24  "Challenge" (and "Use Domain", "Domain ID"): "Status" 1, "Count 1"
//       and "Response" (the challenge under the agent label and each valid
//       key, in key order) and a fresh 64-byte "Challenge" from the system's
//       cryptographic generator. No keys, or a challenge that cannot be
//       answered: "Status" 0 with a text, then the connection closes.
//   25  "Response", "Count 1", "Count 2": the console block that equals the
//       agent's challenge under the console label and one of the keys of the
//       24 answered; "Status" 1 and "Count 2" = that block's number (0 in
//       compatibility mode). The session strings of mode 3 then mirror the
//       console's (receive: console label and that key; send: agent label and
//       the key whose block the console matched, its "Count 2"). No match, no
//       challenge outstanding, or a "Count 2" that names no key: "Status" 0
//       with a text, then the connection closes.
// A challenge is answered once; a repeated handshake replaces the session
// strings (compatibility mode removes them).
//
// One object per connection, used by the connection's thread only.

#include "common/handshake/HandshakeBlocks.h"
#include "common/net/AgentMessage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw::agent {

class AgentKeySource;
class AgentLog;

struct HandshakeSettings {
    const AgentKeySource* keys = nullptr; // must outlive the handshake
    std::optional<std::uint32_t> domainId; // configured; none: the keys' installed domain
    bool compatibility = false; // answer "Count 2" 0 and keep no session strings
    std::uint32_t typeWord = 0; // for the replies' flags
};

class AgentHandshake {
public:
    AgentHandshake(HandshakeSettings settings, AgentLog& log, std::string connectionName);

    // True once a response has proved a common key.
    bool IsAuthenticated() const { return m_authenticated; }

    // Answers a handshake request: builds the reply, sends it with `send`
    // (which records and sends the message), then puts the new session
    // strings on the message. False when the connection is to close.
    bool Answer(net::CAgentMessage& message, const std::function<bool()>& send);

private:
    enum class Outcome { Reply, ReplyAndClose };

    // Each reads its request from `message` and builds the reply on it.
    Outcome OnDomain(net::CAgentMessage& message);
    Outcome OnChallenge(net::CAgentMessage& message);
    Outcome OnResponse(net::CAgentMessage& message);
    // Once the reply to a response has been sent: puts the new session
    // strings on the message object that carries the connection's traffic
    // (or removes them), so that they key the requests after it.
    void AfterReplySent(net::CAgentMessage& message);

    Outcome refuse(net::CAgentMessage& message, const std::string& text);
    // The agent's security domain, looked up afresh like the keys.
    std::optional<std::uint32_t> domain() const;

    HandshakeSettings m_settings;
    AgentLog& m_log;
    std::string m_connectionName;
    bool m_authenticated = false;
    handshake::Bytes m_challenge; // outstanding challenge; empty when none
    std::vector<std::string> m_challengeKeys; // the keys the outstanding challenge answered
    std::optional<handshake::SessionTexts> m_pendingTexts;
    bool m_textsPending = false;
};

} // namespace tw::agent
