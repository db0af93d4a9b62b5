/*
 * Builds one agent's shared parts and binds them into the context that every session is given.
 * Listen prepares the folders before it opens the port, so no session starts without them. The
 * destructor stops the listener while the members its sessions refer to still exist.
 */
#include "agent/AgentServer.h"

#include "agent/WorkFolder.h"

#include <unistd.h>

namespace tw::agent {

std::string HostTitle()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Members are initialised in the order the header declares them, and m_context refers to those
// above it, so that order must stay. With given keys, m_store and m_storedKeys stay null and are
// not dereferenced.
AgentServer::AgentServer(AgentConfig config, const AgentKeySource* keys, ClockSetter* clock)
    : m_config(std::move(config))
    , m_log(m_config.logFile, true)
    , m_store(keys ? nullptr : std::make_unique<security::CSecurityKeyStore>())
    , m_storedKeys(keys ? nullptr : std::make_unique<StoredAgentKeys>(*m_store))
    , m_recorder(m_config.recordFolder, m_log)
    , m_keepers(m_config.runKeepers ? RunStart::ThroughKeeper : RunStart::DirectWherePossible)
    , m_context { m_config, m_log, keys ? *keys : *m_storedKeys, m_recorder, m_keepers, m_sessions, m_tracing,
        clock ? *clock : m_systemClock, m_config.title.empty() ? HostTitle() : m_config.title,
        m_config.workFolder.empty() ? DefaultWorkFolder() : m_config.workFolder }
    , m_listener(m_log, [this](std::uint32_t number) { return std::make_unique<AgentSession>(m_context, number); })
{
}

AgentServer::~AgentServer()
{
    m_listener.Stop();
}

Status AgentServer::Listen()
{
    if (m_config.mode != AgentMode::Proxy) {
        if (Status prepared = PrepareWorkFolder(m_context.workFolder); !prepared)
            return prepared;
    }
    if (Status prepared = m_recorder.Prepare(); !prepared)
        return prepared;
    m_log.Info("Tarnwell agent in " + std::string(ModeName(m_config.mode)) + " mode, title " + m_context.title);
    return m_listener.Listen(m_config.bindAddress, m_config.port);
}

void AgentServer::RequestStop()
{
    m_listener.RequestStop();
}

} // namespace tw::agent
