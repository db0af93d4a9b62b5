/*
 * Owns the connections handed over, so deleting the list deletes them; the busy count is taken
 * afresh at each call and can change between two calls.
 */
#include "console/shell/ui/AgentConnectionList.h"

#include <algorithm>

namespace tw::shell {

AgentConnectionList::AgentConnectionList(std::vector<std::unique_ptr<connections::CAgentConnection>> connections)
    : m_connections(std::move(connections))
{
}

int AgentConnectionList::BusyCount() const
{
    return int(std::count_if(m_connections.begin(), m_connections.end(),
        [](const std::unique_ptr<connections::CAgentConnection>& connection) { return connection->IsBusy(); }));
}

} // namespace tw::shell
