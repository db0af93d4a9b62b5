#include "console/agents/ProxyServers.h"

#include "console/agents/AgentDefinitionsScope.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/definitions/DefinitionServices.h"

namespace tw::connections {
namespace proxy_servers {

constexpr qsizetype kFileLines = 10000;

QString fileName(const definitions::CDefinitionServices& services)
{
    return services.Files().GetFileName(definitions::kProxyServerDefinitions);
}

} // namespace proxy_servers

CProxyServers::CProxyServers(
    definitions::CDefinitionServices& services, CAuthSvrClient& client, access::CSessionAccount& session)
    : CDefinitionList(services)
    , m_client(client)
    , m_session(session)
{
}

bool CProxyServers::Load(QString& error)
{
    QStringList lines;
    bool read = false;
    {
        const AgentDefinitionsScope scope(m_client, m_session);
        read = LoadSystemFile(lines, QString::fromLatin1(kContents), proxy_servers::fileName(GetServices()), error);
    }
    if (!read)
        lines.clear();
    Parse(lines);
    QStringList titles;
    GetTitles(titles);
    LogLoaded(QString::fromLatin1(kContents), titles);
    return read;
}

bool CProxyServers::Save(QString& error)
{
    const AgentDefinitionsScope scope(m_client, m_session);
    QStringList lines;
    Serialize(lines);
    return SaveSystemFile(lines, QString::fromLatin1(kContents), proxy_servers::fileName(GetServices()), error);
}

void CProxyServers::Parse(const QStringList& lines)
{
    m_servers.clear();
    CProxyServer pending;
    for (const QString& line : lines) {
        if (line.isEmpty() || line == QLatin1String("#"))
            continue;
        if (line == QLatin1String("@P")) {
            if (!pending.GetTitle().isEmpty()) {
                m_servers.push_back(pending);
                pending.Reset();
            }
            continue;
        }
        QString value;
        switch (access::ReadFieldLine(line, value)) {
        case 101:
            pending.SetTitle(value);
            break;
        case 102:
            pending.SetAddress(value);
            break;
        case 103:
            pending.SetPort(value);
            break;
        case 104:
            pending.SetDescription(value);
            break;
        case 105:
            pending.SetProxy(value);
            break;
        default:
            break;
        }
    }
}

void CProxyServers::Serialize(QStringList& lines) const
{
    lines = QStringList();
    lines.resize(proxy_servers::kFileLines);
    qsizetype index = 0;
    WriteFileHeader(lines, index, QString::fromLatin1(kContents));
    for (const CProxyServer& server : m_servers) {
        access::WriteFieldLine(101, server.GetTitle(), lines, index);
        access::WriteFieldLine(102, server.GetAddress(), lines, index);
        access::WriteFieldLine(103, server.GetPort(), lines, index);
        access::WriteFieldLine(104, server.GetDescription(), lines, index);
        access::WriteFieldLine(105, server.GetProxy(), lines, index);
        WriteRawLine(QStringLiteral("@P"), lines, index);
        WriteSeparator(lines, index);
    }
    WriteFileTrailer(lines, index, QString());
    lines.resize(index);
}

void CProxyServers::AddFields(
    const QString& title, const QString& address, const QString& port, const QString& proxy, const QString& description)
{
    CProxyServer server;
    server.SetTitle(title);
    server.SetAddress(address);
    server.SetPort(port);
    server.SetProxy(proxy);
    server.SetDescription(description);
    m_servers.push_back(server);
}

int CProxyServers::IndexOf(const QString& title) const
{
    for (std::size_t i = 0; i < m_servers.size(); ++i) {
        if (m_servers[i].GetTitle() == title)
            return int(i);
    }
    return -1;
}

const CProxyServer* CProxyServers::Find(const QString& title) const
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_servers[std::size_t(index)];
}

int CProxyServers::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CProxyServer& server : m_servers)
        titles.append(server.GetTitle());
    return int(titles.size());
}

} // namespace tw::connections
