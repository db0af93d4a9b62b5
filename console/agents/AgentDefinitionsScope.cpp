#include "console/agents/AgentDefinitionsScope.h"

#include "console/access/SessionAccount.h"

namespace tw::connections {

AgentDefinitionsScope::AgentDefinitionsScope(CAuthSvrClient& client, access::CSessionAccount& session)
    : m_scope(client, session)
{
    // Copied: the switch reloads the session account.
    const access::CUserAccount account = session.GetAccount();
    if (account.GetAgentDefinitionsType() != 0)
        m_scope.SwitchTo(account.GetAgentDefinitionsAccount());
}

} // namespace tw::connections
