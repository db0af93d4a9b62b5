/*
 * Points the connection at the account that holds the agent definitions for just as long as a file
 * is read, and has the list parse the lines after switching back.
 */
#include "console/agents/AgentDefinitionsScope.h"

#include "console/access/SessionAccount.h"
#include "console/definitions/DefinitionList.h"

namespace tw::connections {

AgentDefinitionsScope::AgentDefinitionsScope(CAuthSvrClient& client, access::CSessionAccount& session)
    : m_scope(client, session)
{
    // Copied: the switch reloads the session account.
    const access::CUserAccount account = session.GetAccount();
    if (account.GetAgentDefinitionsType() != 0)
        m_scope.SwitchTo(account.GetAgentDefinitionsAccount());
}

bool LoadInAgentDefinitionsScope(definitions::CDefinitionList& list, const QString& fileName, CAuthSvrClient& client,
    access::CSessionAccount& session, definitions::DefinitionLoadProgress* progress, QString& error)
{
    QStringList lines;
    bool read = false;
    {
        const AgentDefinitionsScope scope(client, session);
        read = list.LoadFile(lines, list.Contents(), fileName, list.Area(), error);
    }
    if (!read)
        lines.clear();
    // Runs after the scope has ended, so that the list filters by the logged-on account and not by
    // the one whose file was read.
    list.ParseLines(progress, lines);
    return read;
}

} // namespace tw::connections
