/*
 * Holds the proxy servers in the vector m_servers and converts them to and from definition file
 * lines. ParseLines rebuilds the vector block by block, and SerializeAll writes the same field
 * codes and end marker back, so the two must change together. WriteLines hands finished lines to
 * the base class inside an account scope. The look-ups scan the vector in list order, so their
 * positions and pointers hold only until the list changes.
 */
#include "console/agents/ProxyServers.h"

#include "console/agents/AgentDefinitionsScope.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/definitions/DefinitionServices.h"

namespace tw::connections {
CProxyServers::CProxyServers(
    definitions::CDefinitionServices& services, CAuthSvrClient& client, access::CSessionAccount& session)
    : CDefinitionList(services, kKind)
    , m_client(client)
    , m_session(session)
{
}

bool CProxyServers::Load(definitions::DefinitionLoadProgress* progress, QString& error)
{
    return LoadInAgentDefinitionsScope(*this, FileName(), m_client, m_session, progress, error);
}

bool CProxyServers::WriteLines(const QStringList& lines, QString& error)
{
    // Needs a name: the scope must last until the base class has finished writing, and an unnamed
    // temporary would end before the return statement runs.
    const AgentDefinitionsScope scope(m_client, m_session);
    return CDefinitionList::WriteLines(lines, error);
}

bool CProxyServers::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_servers.clear();
    // Declared outside the callback because a block is spread over several lines, and the callback
    // sees one line per call.
    CProxyServer pending;
    const QLatin1StringView marker(Info().endMarker);
    ForEachContentLine(progress, lines, CommentLines::Bare, [&](const QString& line) {
        if (line == marker) {
            // Without a title the fields stay in pending. The lines "102 : x", "@P", "101 : Gate",
            // "@P" therefore give one server, Gate with address x. Fields after the last marker
            // are dropped with pending.
            if (!pending.GetTitle().isEmpty()) {
                m_servers.push_back(pending);
                pending.Reset();
            }
            return;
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
    });
    QStringList titles;
    GetTitles(titles);
    return LogLoaded(Contents(), titles);
}

void CProxyServers::SerializeAll(QStringList& lines) const
{
    WriteFileLines(lines, Contents(), QString(), [&](qsizetype& index) {
        for (const CProxyServer& server : m_servers) {
            access::WriteFieldLine(101, server.GetTitle(), lines, index);
            access::WriteFieldLine(102, server.GetAddress(), lines, index);
            access::WriteFieldLine(103, server.GetPort(), lines, index);
            access::WriteFieldLine(104, server.GetDescription(), lines, index);
            access::WriteFieldLine(105, server.GetProxy(), lines, index);
            // Must follow the fields, since ParseLines stores an entry only on meeting this
            // marker.
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
            WriteSeparator(lines, index);
        }
    });
}

void CProxyServers::AddFields(
    const QString& title, const QString& address, const QString& port, const QString& proxy, const QString& description)
{
    // The parameters take proxy before description, while the file has description (104) before
    // proxy (105). All five are strings, so the compiler does not notice swapped arguments.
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
    // Runs upwards so that the first of several equal titles wins.
    for (std::size_t i = 0; i < m_servers.size(); ++i) {
        if (m_servers[i].GetTitle() == title)
            return int(i);
    }
    return -1;
}

const CProxyServer* CProxyServers::Find(const QString& title) const
{
    // The pointer returned below points into the vector, so adding, parsing or clearing can leave
    // it dangling.
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_servers[std::size_t(index)];
}

void CProxyServers::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CProxyServer& server : m_servers)
        facts.append({ server.GetTitle(), QString(), {} });
}

int CProxyServers::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CProxyServer& server : m_servers)
        titles.append(server.GetTitle());
    return int(titles.size());
}

} // namespace tw::connections
