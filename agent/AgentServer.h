#pragma once
// AgentServer: one agent, put together from its configuration: the log, the
// keys, the record folder, the work folder and the listener whose sessions
// are AgentSessions. The daemon runs one; tests and benchmarks may run one
// in their own process.

#include "agent/AgentConfig.h"
#include "agent/AgentKeys.h"
#include "agent/AgentListener.h"
#include "agent/AgentLog.h"
#include "agent/AgentSession.h"
#include "agent/AgentSessionTable.h"
#include "agent/ClockSetting.h"
#include "agent/MessageRecorder.h"
#include "agent/RunKeepers.h"
#include "base/Result.h"

#include <atomic>
#include <memory>

namespace tw::agent {

class AgentServer {
public:
    // `keys` null: the standard and domain keys of this machine's key store;
    // `clock` null: the computer's clock. Given ones must outlive the server.
    explicit AgentServer(AgentConfig config, const AgentKeySource* keys = nullptr, ClockSetter* clock = nullptr);
    ~AgentServer();
    AgentServer(const AgentServer&) = delete;
    AgentServer& operator=(const AgentServer&) = delete;

    // Prepares the work and record folders and listens.
    Status Listen();
    std::uint16_t Port() const { return m_listener.Port(); }

    // Accepts on the calling thread until a stop is requested.
    void Run() { m_listener.Run(); }
    // Accepts on a thread of its own.
    void Start() { m_listener.Start(); }
    // Asks Run to return; safe from any thread, including a signal watcher's.
    void RequestStop();
    // Stops accepting, closes every connection and waits for the sessions.
    void Stop() { m_listener.Stop(); }

    AgentLog& Log() { return m_log; }
    const AgentConfig& Config() const { return m_config; }

private:
    AgentConfig m_config;
    AgentLog m_log;
    std::unique_ptr<security::CSecurityKeyStore> m_store;
    std::unique_ptr<AgentKeySource> m_storedKeys;
    MessageRecorder m_recorder;
    RunKeepers m_keepers;
    AgentSessionTable m_sessions;
    std::atomic<bool> m_tracing { false };
    SystemClockSetter m_systemClock;
    AgentContext m_context;
    AgentListener m_listener;
};

// The host name, the agent's title when none is configured.
std::string HostTitle();

} // namespace tw::agent
