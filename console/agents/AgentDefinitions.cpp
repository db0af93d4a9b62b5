// Look-ups, selections, default agents and the filters of the agent
// definitions; the file side is in AgentDefinitionsFile.cpp.

#include "console/agents/AgentDefinitions.h"

#include "console/access/SessionAccount.h"
#include "console/core/TitleKey.h"
#include "console/settings/CSettingsStore.h"

#include <algorithm>

namespace tw::connections {
namespace {

// An empty piece ("web;", "web; ;sun") names nothing: were it kept, it would
// be part of every name and the filter would hide nothing. A filter of no
// pieces at all hides nothing, as an empty one does.
bool passesFilter(const QString& filter, const QString& name)
{
    // Filter and name are both lowered, so case does not matter, and a piece may match anywhere in
    // the name. The filter "Web; sun" becomes "web" and "sun": it passes "MyWEB01" and hides
    // "mail".
    QStringList pieces = filter.toLower().split(QLatin1Char(';'));
    for (QString& piece : pieces)
        piece = piece.trimmed();
    // Works only after the trimming above, which turns a piece of blanks into an empty one.
    pieces.removeAll(QString());
    if (pieces.isEmpty())
        return true;
    const QString lowerName = name.toLower();
    return std::any_of(pieces.begin(), pieces.end(), [&](const QString& piece) { return lowerName.contains(piece); });
}

// "%08X".
QString hex8(std::uint32_t value)
{
    // Padding never cuts, but 32 bits need at most eight digits, so the width is fixed: 0x1A gives
    // 0000001A.
    return QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

} // namespace

// Expects a single bit, not a whole type word: 0x06 has two of these bits set, matches no case and
// gives an empty name.
QString PlatformName(std::uint32_t typeBit)
{
    switch (typeBit) {
    case 0x02:
        return QStringLiteral("Windows NT");
    case 0x04:
        return QStringLiteral("UNIX");
    case 0x08:
        return QStringLiteral("VMS");
    case 0x10:
        return QStringLiteral("AS/400");
    case 0x20:
        return QStringLiteral("MVS");
    case 0x40:
        return QStringLiteral("Tandem");
    default:
        return {};
    }
}

CAgentDefinitions::CAgentDefinitions(definitions::CDefinitionServices& services, CAuthSvrClient& client,
    access::CSessionAccount& session, CProxyServers& proxies, const settings::CSettingsStore& settings)
    : CDefinitionList(services, kKind)
    , m_client(client)
    , m_session(session)
    , m_proxies(proxies)
    , m_settings(settings)
{
}

// Appends without looking for an agent of the same title. Find returns the first match, so a later
// duplicate is not reached by title, though GetEnabledAgentNames still lists it when enabled.
void CAgentDefinitions::AddAgentFields(const QString& title, const QString& address, const QString& port,
    const QString& proxy, const QString& description, const QStringList& variables, bool enabled, bool pingable,
    std::uint32_t icon)
{
    CAgentDefinition agent;
    agent.SetTitle(title);
    agent.SetAddress(address);
    agent.SetPort(port);
    agent.SetProxy(proxy);
    agent.SetDescription(description);
    agent.SetVariables(variables);
    agent.SetEnabled(enabled);
    agent.SetPingable(pingable);
    agent.SetIcon(icon);
    m_agents.push_back(agent);
}

// Members are stored as given; names that match no agent drop out later, in ExpandSelection.
void CAgentDefinitions::AddGroupFields(const QString& name, const QStringList& members, bool enabled)
{
    CAgentGroup group;
    group.SetName(name);
    group.SetMembers(members);
    group.SetEnabled(enabled);
    m_groups.push_back(group);
}

void CAgentDefinitions::ClearAll()
{
    m_agents.clear();
    m_groups.clear();
}

int CAgentDefinitions::IndexOf(const QString& title) const
{
    const auto found = std::find_if(
        m_agents.begin(), m_agents.end(), [&](const CAgentDefinition& agent) { return agent.GetTitle() == title; });
    return found == m_agents.end() ? -1 : int(found - m_agents.begin());
}

// The pointer leads into m_agents, so it must not be kept across a call that adds or clears
// agents.
const CAgentDefinition* CAgentDefinitions::Find(const QString& title) const
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_agents[std::size_t(index)];
}

const CAgentGroup* CAgentDefinitions::FindGroup(const QString& name) const
{
    const auto found = std::find_if(
        m_groups.begin(), m_groups.end(), [&](const CAgentGroup& group) { return group.GetName() == name; });
    return found == m_groups.end() ? nullptr : &*found;
}

QStringList CAgentDefinitions::GetEnabledAgentNames() const
{
    QStringList titles;
    for (const CAgentDefinition& agent : m_agents) {
        if (agent.IsEnabled())
            titles.append(agent.GetTitle());
    }
    return titles;
}

// Each entry of names may be an agent or a group, while groupNames are looked up as groups only.
// With a group Sun of web1 and db1, the names web1 and Sun collect web1, Sun, web1, db1; sorting
// and removing repeats leaves Sun, db1, web1, and Sun is dropped unless an agent has that title.
// Unknown and disabled agents are left out silently.
std::vector<CAgentDefinition> CAgentDefinitions::ExpandSelection(
    const QStringList& names, const QStringList& groupNames) const
{
    QStringList all = names;
    // Walks the arguments and not the list being extended, so groups are expanded one level deep:
    // a member that names another group is not opened.
    for (const QStringList* groups : { &groupNames, &names }) {
        for (const QString& name : *groups) {
            if (const CAgentGroup* group = FindGroup(name))
                all.append(group->GetMembers());
        }
    }
    // unique removes only neighbouring repeats, so the sort has to come first; the result is
    // therefore in title order, not in the order asked for.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<CAgentDefinition> selected;
    for (const QString& name : all) {
        const CAgentDefinition* agent = Find(name);
        if (agent && agent->IsEnabled())
            selected.push_back(*agent);
    }
    return selected;
}

std::vector<CAgentDefinition> CAgentDefinitions::GetSelectedAgents(const QStringList& names) const
{
    return ExpandSelection(names, {});
}

int CAgentDefinitions::GetDefaultServers(std::uint32_t category, const QString& title, QStringList& names) const
{
    return GetDefaultServersByKey(category, ui::TitleKey(title), names);
}

int CAgentDefinitions::GetDefaultServersByKey(std::uint32_t category, std::uint32_t key, QStringList& names) const
{
    // Cleared before the early return, so a result of 0 always comes with an empty list.
    names.clear();
    // Category 0x1A and key 0x2B give "Default Servers 0000001A 0000002B". The same name is read
    // as a number, where only 1 lets the list count, and then as the list itself.
    const QString name = QStringLiteral("Default Servers %1 %2").arg(hex8(category), hex8(key));
    if (m_settings.GetInt(name, 0) != 1)
        return 0;
    names = m_settings.GetStringArray(name);
    // Drops entries that are no longer a group or an agent, from the returned list only. A
    // disabled agent stays, since IndexOf does not look at the flag.
    names.removeIf([this](const QString& entry) { return !FindGroup(entry) && IndexOf(entry) < 0; });
    return int(names.size());
}

bool CAgentDefinitions::IsFilteredView() const
{
    return m_session.GetAccount().GetAgentDefinitionsType() != 0;
}

bool CAgentDefinitions::PassesAgentFilter(const QString& title) const
{
    return !IsFilteredView() || passesFilter(m_session.GetAccount().GetAgentFilter(), title);
}

// Judges the group by its own name; its members play no part.
bool CAgentDefinitions::PassesGroupFilter(const QString& name) const
{
    return !IsFilteredView() || passesFilter(m_session.GetAccount().GetGroupFilter(), name);
}

} // namespace tw::connections
