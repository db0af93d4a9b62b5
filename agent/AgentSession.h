#pragma once
// AgentSession: one connection of the agent, from accept to close.
//
// Each request is received with the server revision of the transport and
// answered on the same message object, so a reply goes out in the request's
// encryption mode and, after the handshake, keyed by the connection's
// session strings.
//
// Before the handshake a connection may send only what the console sends at
// that stage (22, 36, 24, 25, 23; 37 in proxy mode), each of at most 1 MiB;
// anything else, or a message that does not parse, closes it. After it:
//   22 "Type" and "Computer";  36/24/25 the handshake again (AgentHandshake);
//   23 closes;  9, 30, 31 are logged and not answered (9 is answered with 18
//   "Agent information" when configured);  32 switches the agent's tracing
//   on or off ("Count 1"): while it is on, every connection's messages go to
//   the log;  16 and 15 the script requests (ScriptRequests) and 2, 11, 28
//   and 29 the built-in displays' requests (DisplayRequests) in unix and
//   windows mode;  37 the relay in proxy mode (ProxyRelay.h);  anything
//   else, or a malformed message, 17.
//
// A connection that sends nothing for the receive limit before its
// handshake is through, or stops for that long in the middle of a message,
// is closed, and so is one whose handshake is not through within the limit
// from its first byte, so that silent and dripping clients cannot keep the
// agent's threads; a secured connection waits for its next request without
// a limit.
//
// Every connection has a row in the agent's session table from its start to
// its end (AgentSessionTable.h): the handshake, the identity of 9 and every
// request's time and "Title" are noted there.

#include "agent/AgentConfig.h"
#include "agent/AgentHandshake.h"
#include "agent/AgentListener.h"
#include "agent/DisplayRequests.h"
#include "agent/ScriptRequests.h"
#include "common/net/AgentMessage.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tw::agent {

class AgentKeySource;
class AgentLog;
class AgentSessionTable;
class ClockSetter;
class MessageRecorder;

// What every session of one agent shares; everything must outlive the sessions.
struct AgentContext {
    const AgentConfig& config;
    AgentLog& log;
    const AgentKeySource& keys;
    MessageRecorder& recorder;
    RunKeepers& keepers;
    AgentSessionTable& sessions;
    // The agent-wide tracing of messages (opcode 32).
    std::atomic<bool>& tracing;
    ClockSetter& clock;
    std::string title; // "Computer" and "Server title"
    std::string workFolder; // prepared
};

class AgentSession final : public SessionHandler {
public:
    AgentSession(const AgentContext& context, std::uint32_t number);
    ~AgentSession() override;

    void Run(net::Socket socket, const SyncEvent& stop) override;

private:
    enum class Next { Continue, Close };

    Next handle(net::Socket socket, const SyncEvent& stop);
    Next dispatch(net::Socket socket, const SyncEvent& stop, std::uint32_t opcode);
    Next relay(net::Socket socket, const SyncEvent& stop);
    // Answers 17: the request is not served by this agent.
    Next unserved(net::Socket socket, std::uint32_t opcode);
    bool allowedBeforeHandshake(std::uint32_t opcode) const;
    // Waits for the next message's first bytes: false (logged) when the
    // receive limit, or the handshake's deadline, passes before a handshake
    // is through. Sets the message's deadline.
    bool awaitMessage(net::Socket socket);
    // Logs the connection's close at the receive limit: "<name>: <reason> N
    // seconds: closed".
    void logLimitClose(const char* reason) const;
    void logNotice(std::uint32_t opcode);
    // The message in the log while the agent traces (the handshake's never).
    void trace(const char* what, std::uint32_t opcode);
    // Records and sends the reply built on the message.
    bool send(net::Socket socket);

    const AgentContext& m_context;
    std::uint32_t m_number;
    std::string m_name;
    std::uint32_t m_typeWord;
    net::CAgentMessage m_message;
    AgentHandshake m_handshake;
    std::unique_ptr<ScriptContext> m_scriptContext;
    std::unique_ptr<ScriptRequests> m_scripts;
    std::unique_ptr<DisplayContext> m_displayContext;
    std::unique_ptr<DisplayRequests> m_displays;
    bool m_handshakeNoted = false;
    // The receive limit from the handshake's first byte, once it has come.
    std::optional<std::chrono::steady_clock::time_point> m_handshakeDeadline;
};

} // namespace tw::agent
