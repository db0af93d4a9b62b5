#pragma once
// AgentDefinitionsScope: while it lives, the authorization-server
// connection works for the account whose agent definitions the logged-on
// account uses: for an account with an agent-definitions type other than 0,
// its agent-definitions account (a CAuthUserScope, which also switches the
// session account); for type 0 nothing is switched. The agent and
// proxy-server lists read and write their files inside one. A local object
// on the UI thread.

#include "console/connections/AuthUserScope.h"

namespace tw::access {
class CSessionAccount;
}

namespace tw::connections {

class AgentDefinitionsScope {
public:
    // `client` and `session` must outlive the scope.
    AgentDefinitionsScope(CAuthSvrClient& client, access::CSessionAccount& session);

private:
    CAuthUserScope m_scope;
};

} // namespace tw::connections
