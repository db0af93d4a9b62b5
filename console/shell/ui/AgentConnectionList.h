#pragma once
// AgentConnectionList: a display's agent connections as it hands them to the
// main frame for deferred deletion. A connection counts as busy while a
// packet is queued on its thread or running there (a connect, a send, a
// receive loop), so the frame deletes the list only when none of its
// threads has work left.

#include "console/agentlinks/AgentConnection.h"
#include "console/shell/ui/DeferredConnections.h"

#include <memory>
#include <vector>

namespace tw::shell {

class AgentConnectionList final : public AgentConnectionArray {
public:
    explicit AgentConnectionList(std::vector<std::unique_ptr<connections::CAgentConnection>> connections);

    int Count() const override { return int(m_connections.size()); }
    int BusyCount() const override;

private:
    std::vector<std::unique_ptr<connections::CAgentConnection>> m_connections;
};

} // namespace tw::shell
