#pragma once
// The agent definitions and the proxy servers of a session logged on as
// "ann" at a real authorization server on loopback. The server knows the
// accounts "ann" (own agent definitions), "base", and "viewer", who uses
// the agent definitions of "base" with the agent filter "web" and the group
// filter "prod". The default agents are kept in the local settings of a
// private registry of the test's own.

#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"

#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/core/tests/TextLists.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"
#include "testing/PrivateRegistry.h"

#include <QFile>

namespace tw::connections::testing {

class AgentListsFixture : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        SaveAccounts(QStringLiteral(" Web "));
        LogOnAs(QStringLiteral("ann"));
    }

    // Stores the three accounts, the viewer's with this agent filter.
    void SaveAccounts(const QString& agentFilter)
    {
        access::CUserAccounts accounts(m_services);
        for (const char* name : { "ann", "base" }) {
            access::CUserAccount account;
            account.SetUserName(QString::fromLatin1(name));
            accounts.Add(account);
        }
        access::CUserAccount viewer;
        viewer.SetUserName(QStringLiteral("viewer"));
        viewer.SetAgentDefinitionsType(1);
        viewer.SetAgentDefinitionsAccount(QStringLiteral("base"));
        viewer.SetAgentFilter(agentFilter);
        viewer.SetGroupFilter(QStringLiteral("prod"));
        accounts.Add(viewer);
        QString error;
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
    }

    // Registers the user and makes the session account that user's.
    void LogOnAs(const QString& user)
    {
        m_client->RegisterUser(user, kComputer);
        m_session.SetUserName(user);
        ASSERT_TRUE(m_session.LoadAccount(false));
    }
    // The lines of a file as the server holds it, in the user's folder (or
    // "System").
    QStringList StoredLines(const QString& folder, const QString& fileName)
    {
        QFile file(QString::fromStdString(m_bed.Server().ProgramFolder()) + u'/' + folder + u'/' + fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
    // The stored lines between the header and the checksum block.
    QStringList StoredBody(const QString& folder, const QString& fileName)
    {
        const QStringList lines = StoredLines(folder, fileName);
        const qsizetype end = lines.indexOf(QStringLiteral("#   Checksum.")) - 1;
        qsizetype start = 0;
        while (start < end && lines[start].startsWith(u'#'))
            ++start;
        return end > start ? lines.mid(start, end - start) : QStringList();
    }
    QString AgentsFile() const { return m_services.Files().GetFileName(definitions::kServerDefinitions); }
    QString ProxiesFile() const { return m_services.Files().GetFileName(definitions::kProxyServerDefinitions); }

    // Before the application state, which takes its user registry.
    testsupport::PrivateRegistry m_registry;
    tw::test::RecordedBoxes m_boxes;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    settings::ApplicationState m_state;
    settings::CSettingsStore m_settings { m_state, *m_client };
    CProxyServers m_proxies { m_services, *m_client, m_session };
    CAgentDefinitions m_agents { m_services, *m_client, m_session, m_proxies, m_settings };
};

} // namespace tw::connections::testing
