// The agent definitions' file: loading and saving (with the proxy servers),
// reading with the filtered view, and writing.

#include "console/agents/AgentDefinitions.h"

#include "console/agents/AgentDefinitionsScope.h"
#include "console/agents/ProxyServers.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/definitions/DefinitionServices.h"
#include "console/scripts/LineValues.h"

#include <QSet>

#include <algorithm>

namespace tw::connections {
namespace {

// Variables add up over several 108 lines; for the other codes a repeated line replaces the
// earlier value. A field without a line keeps what the pending agent already held.
void readAgentLine(CAgentDefinition& agent, int code, const QString& value)
{
    switch (code) {
    case 101:
        agent.SetTitle(value);
        break;
    case 102:
        agent.SetAddress(value);
        break;
    case 103:
        agent.SetPort(value);
        break;
    case 104:
        agent.SetDescription(value);
        break;
    case 105:
        // Any number other than 0 counts as on, so "2" enables the agent; text without a leading
        // number reads as 0 and disables it.
        agent.SetEnabled(scripts::LeadingDecimal(value) != 0);
        break;
    case 106:
        agent.SetPingable(scripts::LeadingDecimal(value) != 0);
        break;
    case 107:
        agent.SetIcon(scripts::LeadingDecimal(value));
        break;
    case 108:
        agent.AddVariable(value);
        break;
    case 109:
        agent.SetProxy(value);
        break;
    default:
        break;
    }
}

// Gets every code outside 101 to 109, not only the group codes, so the default case is what drops
// unknown codes and lines that are no field lines.
void readGroupLine(CAgentGroup& group, int code, const QString& value)
{
    switch (code) {
    case 201:
        group.SetName(value);
        break;
    case 202:
        group.AddMember(value);
        break;
    case 203:
        group.SetEnabled(scripts::LeadingDecimal(value) != 0);
        break;
    default:
        break;
    }
}

} // namespace

// The && below leaves the proxy servers untouched unless the agents were read. When only the proxy
// read fails, the new agents stay in the list although IsLoaded turns false.
bool CAgentDefinitions::Load(definitions::DefinitionLoadProgress* progress, QString& error)
{
    const bool read = LoadInAgentDefinitionsScope(*this, FileName(), m_client, m_session, progress, error);
    // A proxy list that could not be read is reported: saved later, the
    // empty list would replace the stored one.
    m_loaded = read && m_proxies.Load(nullptr, error);
    return m_loaded;
}

bool CAgentDefinitions::WriteLines(const QStringList& lines, QString& error)
{
    // A named local, so that the switch lasts until the return and covers both writes below.
    const AgentDefinitionsScope scope(m_client, m_session);
    // A failed proxy save is reported, but the agents are written all the
    // same, so that the user's edits of them are not lost.
    const bool proxiesSaved = m_proxies.Save(error);
    // Kept apart from error so that the second write cannot replace the text of a failed proxy
    // save; when both fail, the caller sees the proxy text.
    QString agentError;
    const bool agentsSaved = CDefinitionList::WriteLines(lines, agentError);
    if (proxiesSaved)
        error = agentError;
    return proxiesSaved && agentsSaved;
}

bool CAgentDefinitions::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    ClearAll();
    // Declared outside the lambda because a block spans many calls of it. Fields still pending
    // when the lines end, with no marker after them, are dropped.
    CAgentDefinition agent;
    CAgentGroup group;
    QStringList admitted;
    const QLatin1StringView agentMarker(Info().endMarker);
    ForEachContentLine(progress, lines, CommentLines::Bare, [&](const QString& line) {
        if (line == agentMarker) {
            if (!agent.GetTitle().isEmpty()) {
                m_agents.push_back(agent);
                agent.Reset();
            }
            return;
        }
        if (line == QLatin1String("@G")) {
            if (!group.GetName().isEmpty()) {
                // The stored enabled flag is not asked here: a group that passes the filter admits
                // its members even when it was saved disabled.
                if (PassesGroupFilter(group.GetName()))
                    admitted.append(group.GetMembers());
                else
                    group.SetEnabled(false);
                m_groups.push_back(group);
                group.Reset();
            }
            return;
        }
        QString value;
        // For "105 : 1" the code is 105 and the value "1", which goes to the pending agent; "202 :
        // web01" goes to the pending group, even between agent lines.
        const int code = access::ReadFieldLine(line, value);
        if (code >= 101 && code <= 109)
            readAgentLine(agent, code, value);
        else
            readGroupLine(group, code, value);
    });
    // Has to wait for the last line: the agents are written before the groups, so while an agent
    // is read the groups that admit it are still unknown.
    ApplyView(admitted);
    QStringList titles;
    for (const CAgentDefinition& loaded : m_agents)
        titles.append(loaded.GetTitle());
    return LogLoaded(Contents(), titles);
}

void CAgentDefinitions::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CAgentDefinition& agent : m_agents)
        facts.append({ agent.GetTitle(), QString(), {} });
    for (const CAgentGroup& group : m_groups)
        facts.append({ group.GetName(), QString(), {} });
}

void CAgentDefinitions::ApplyView(const QStringList& admitted)
{
    // The binary search below needs sorted input: web02, web01, web02 becomes web01, web02.
    QStringList members = admitted;
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    // Each hidden agent is disabled itself, so that a second agent of the
    // same title is hidden too.
    for (CAgentDefinition& agent : m_agents) {
        // This can only switch an agent off; one stored as disabled stays so, even when a passing
        // group has it as a member.
        if (agent.IsEnabled() && !PassesAgentFilter(agent.GetTitle())
            && !std::binary_search(members.begin(), members.end(), agent.GetTitle()))
            agent.SetEnabled(false);
    }
    // Holds the titles of disabled agents too, so a member hidden by the filter keeps its place in
    // the group; only titles with no agent at all are dropped.
    QSet<QString> titles;
    for (const CAgentDefinition& agent : m_agents)
        titles.insert(agent.GetTitle());
    for (CAgentGroup& group : m_groups) {
        QStringList kept = group.GetMembers();
        kept.removeIf([&](const QString& member) { return !titles.contains(member); });
        group.SetMembers(kept);
    }
}

void CAgentDefinitions::SerializeAll(QStringList& lines) const
{
    WriteFileLines(lines, Contents(), QString(), [&](qsizetype& index) {
        for (const CAgentDefinition& agent : m_agents) {
            access::WriteFieldLine(101, agent.GetTitle(), lines, index);
            access::WriteFieldLine(102, agent.GetAddress(), lines, index);
            access::WriteFieldLine(103, agent.GetPort(), lines, index);
            access::WriteFieldLine(104, agent.GetDescription(), lines, index);
            access::WriteFieldLine(105, std::uint32_t(agent.IsEnabled() ? 1 : 0), lines, index);
            access::WriteFieldLine(106, std::uint32_t(agent.IsPingable() ? 1 : 0), lines, index);
            access::WriteFieldLine(107, agent.GetIcon(), lines, index);
            for (const QString& variable : agent.GetVariables())
                access::WriteFieldLine(108, variable, lines, index);
            access::WriteFieldLine(109, agent.GetProxy(), lines, index);
            // The marker must follow the agent's fields, because on reading it is what adds the
            // pending agent to the list. The same holds for "@G" below, which must match the
            // literal in ParseLines.
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
            WriteSeparator(lines, index);
        }
        for (const CAgentGroup& group : m_groups) {
            access::WriteFieldLine(201, group.GetName(), lines, index);
            access::WriteFieldLine(203, std::uint32_t(group.IsEnabled() ? 1 : 0), lines, index);
            for (const QString& member : group.GetMembers())
                access::WriteFieldLine(202, member, lines, index);
            WriteRawLine(QStringLiteral("@G"), lines, index);
            WriteSeparator(lines, index);
        }
    });
}

} // namespace tw::connections
