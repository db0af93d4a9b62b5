#pragma once
// CAgentDefinitions: the user's agents and agent groups, kept in the
// definition file of kind 8 ("Server Definitions.txt") in the user's area,
// together with the installation's proxy servers (CProxyServers), which it
// loads and saves with its own file. The console owns one
// (GetAgentDefinitions); it starts empty and every Load replaces it whole.
//
// An account whose agent-definitions type is not 0 uses the agent
// definitions of its agent-definitions account: Load and Save work in that
// account's area (AgentDefinitionsScope), and the list read is the filtered
// view of the logged-on account's agent and group filters:
//  - a filter text is lower-cased and split at every ';', each piece
//    trimmed and empty pieces dropped; a name passes when its lower-case
//    form contains a piece, and every name passes a filter of no pieces
//    (an empty or blank one, or ";");
//  - a group whose name fails the group filter stays in the list, disabled;
//    the members of the groups that pass are admitted;
//  - with a non-empty agent filter, an enabled agent stays enabled when its
//    title passes or it is an admitted member; every other agent is
//    disabled. With an empty agent filter every agent stays as read.
// For type 0 every name passes.
//
// The file ("Agents"): the header, every agent, every group, the trailer
// with the checksum; no product line. Field lines are "NNN : value" (three
// digits, " : ", the text or the unsigned number; an empty value leaves the
// line ending in the blank). An agent:
//   101 title  102 address  103 port  104 description  105 enabled (0/1)
//   106 pingable (0/1)  107 icon code  108 one line per variable
//   109 proxy (also when empty)                     then "@S" and "#"
// A group: 201 name, 203 enabled (0/1), 202 one line per member, then "@G"
// and "#". The proxy-server flag is never written.
//
// Reading tolerates any text: empty lines and "#" are skipped, lines
// without " : " and unknown codes are ignored, numbers that are no numbers
// read as 0, and the value is everything after the first " : ". An "@S"
// (an "@G") whose pending agent has no title (group no name) adds nothing,
// and the pending fields, variables and members carry over into the next
// block. After reading, members that name no agent are dropped from every
// group.
//
// Titles and group names are compared whole and case-sensitively; the
// first match wins. UI thread only; no lock.

#include "console/agents/AgentDefinition.h"
#include "console/agents/AgentGroup.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <cstdint>
#include <vector>

namespace tw::access {
class CSessionAccount;
}
namespace tw::settings {
class CSettingsStore;
}

namespace tw::connections {

class CAuthSvrClient;
class CProxyServers;

// The name of one agent type bit as agents report it: 2 "Windows NT",
// 4 "UNIX", 8 "VMS", 0x10 "AS/400", 0x20 "MVS", 0x40 "Tandem"; empty for
// any other value.
QString PlatformName(std::uint32_t typeBit);

class CAgentDefinitions final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "Agents";
    static constexpr definitions::KindInfo kKind { definitions::kServerDefinitions, kContents,
        definitions::KindArea::User, "@S", definitions::TitleMatch::Never, definitions::FolderOrder::Store, false, true,
        10000, nullptr };

    // Empty. All must outlive the list; `settings` is where the default
    // agents of displays and tasks are kept.
    CAgentDefinitions(definitions::CDefinitionServices& services, CAuthSvrClient& client,
        access::CSessionAccount& session, CProxyServers& proxies, const settings::CSettingsStore& settings);

    // Reads the agent file (a missing file is an empty list), builds the
    // view of it (see the header comment), then loads the proxy servers.
    // On failure: false with the error text; a failed agent read leaves the
    // list empty and the proxy servers as they were, a failed proxy read
    // leaves the proxy servers empty.
    bool Load(definitions::DefinitionLoadProgress* progress, QString& error) override;
    // True after a Load that read both files: only then is the list what the
    // server holds, and may an empty one be taken for no agents at all.
    bool IsLoaded() const { return m_loaded; }
    // Writes the proxy servers, then the lines as the agent file. False with
    // the first error text when either write failed; the agent file is
    // written also when the proxy servers could not be.
    [[nodiscard]] bool WriteLines(const QStringList& lines, QString& error) override;
    // Replaces the list by what the lines hold (see the header comment),
    // filtered for the logged-on account.
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    // The complete file text.
    void SerializeAll(QStringList& lines) const override;
    // The agents' titles, then the groups' names; neither has folders or
    // access lines.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    void AddAgent(const CAgentDefinition& agent) { m_agents.push_back(agent); }
    void AddAgentFields(const QString& title, const QString& address, const QString& port, const QString& proxy,
        const QString& description, const QStringList& variables, bool enabled, bool pingable, std::uint32_t icon);
    void AddGroup(const CAgentGroup& group) { m_groups.push_back(group); }
    void AddGroupFields(const QString& name, const QStringList& members, bool enabled);
    // No agents and no groups; the proxy servers stay.
    void ClearAll();

    // The position of the first agent with the title, or -1.
    int IndexOf(const QString& title) const;
    // The first agent with the title (group name), or null.
    const CAgentDefinition* Find(const QString& title) const;
    const CAgentGroup* FindGroup(const QString& name) const;
    int GetAgentCount() const { return int(m_agents.size()); }
    int GetGroupCount() const { return int(m_groups.size()); }
    // No range checks: callers stay below the counts.
    const CAgentDefinition& GetAgentAt(int index) const { return m_agents[std::size_t(index)]; }
    CAgentDefinition& GetAgentAt(int index) { return m_agents[std::size_t(index)]; }
    const CAgentGroup& GetGroupAt(int index) const { return m_groups[std::size_t(index)]; }
    CAgentGroup& GetGroupAt(int index) { return m_groups[std::size_t(index)]; }

    // The titles of the enabled agents in list order.
    QStringList GetEnabledAgentNames() const;
    // Copies of the enabled agents that `names` and the members of the
    // groups named in `groupNames` or in `names` select, once each, sorted
    // by title (case-sensitively). Group names themselves, unknown names and
    // disabled agents select nothing.
    std::vector<CAgentDefinition> ExpandSelection(const QStringList& names, const QStringList& groupNames) const;
    // ExpandSelection without group names.
    std::vector<CAgentDefinition> GetSelectedAgents(const QStringList& names) const;

    // The default agents (and groups) stored for the display or task of the
    // category and title: the settings' string array "Default Servers
    // %08X %08X" (category, title key, upper-case hexadecimal) when the
    // integer of that name is 1, without the names that are neither an
    // agent title nor a group name; none otherwise. The title key is
    // ui::TitleKey (0 for an empty title). Returns the number of names.
    int GetDefaultServers(std::uint32_t category, const QString& title, QStringList& names) const;
    int GetDefaultServersByKey(std::uint32_t category, std::uint32_t key, QStringList& names) const;

    // The Perl export for scripts. After every line that contains
    // "@{{INCLUDE_AGENTS" (anywhere in it), WritePerlAgents inserts a block
    // declaring %AgentDefinitions (the declaration only in the first block)
    // with six entries per enabled agent, in list order; after every line
    // with "@{{INCLUDE_GROUPS", WritePerlGroups inserts one declaring
    // %GroupDefinitions and %GroupDescriptions with the members and
    // descriptions of every enabled group. Every key and value is written
    // between double quotes in its Perl-escaped form. The directive lines
    // stay as they are. Inserted lines are never taken for directives,
    // whatever a text holds: a directive right after a backslash is the
    // escaped form of an exported text, not a directive.
    void WritePerlAgents(QStringList& script) const;
    void WritePerlGroups(QStringList& script) const;

    // The logged-on account's filters (see the header comment).
    bool PassesAgentFilter(const QString& title) const;
    bool PassesGroupFilter(const QString& name) const;

    // --- the operations of every store ------------------------------------------
    // Agents and groups together.
    int GetCount() const override { return GetAgentCount() + GetGroupCount(); }
    // Fills nothing.
    int GetTitles(QStringList&) const override { return 0; }

private:
    bool IsFilteredView() const;
    // Disables the agents the agent filter hides (admitted: the sorted
    // members of the groups that passed) and drops the members that name
    // no agent.
    void ApplyView(const QStringList& admitted);

    CAuthSvrClient& m_client;
    access::CSessionAccount& m_session;
    CProxyServers& m_proxies;
    const settings::CSettingsStore& m_settings;
    std::vector<CAgentDefinition> m_agents;
    std::vector<CAgentGroup> m_groups;
    bool m_loaded = false;
};

} // namespace tw::connections
