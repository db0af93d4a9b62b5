#pragma once
// AgentDefinitionsScope: while it lives, the authorization-server
// connection works for the account whose agent definitions the logged-on
// account uses: for an account with an agent-definitions type other than 0,
// its agent-definitions account (a CAuthUserScope, which also switches the
// session account); for type 0 nothing is switched. The agent and
// proxy-server lists read and write their files inside one. A local object
// on the UI thread.

#include "console/connections/AuthUserScope.h"

class QString;

namespace tw::access {
class CSessionAccount;
}
namespace tw::definitions {
class CDefinitionList;
class DefinitionLoadProgress;
}

namespace tw::connections {

class AgentDefinitionsScope {
public:
    // `client` and `session` must outlive the scope.
    AgentDefinitionsScope(CAuthSvrClient& client, access::CSessionAccount& session);

private:
    CAuthUserScope m_scope;
};

// Reads the list's file (CDefinitionList::LoadFile, under `fileName` in the
// list's area) inside a scope, then has the list parse it; a file that
// could not be read is parsed as no lines, which empties the list. True
// when the file was read; false with the error text.
bool LoadInAgentDefinitionsScope(definitions::CDefinitionList& list, const QString& fileName, CAuthSvrClient& client,
    access::CSessionAccount& session, definitions::DefinitionLoadProgress* progress, QString& error);

} // namespace tw::connections
