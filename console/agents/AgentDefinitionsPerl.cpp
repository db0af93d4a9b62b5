// The Perl export of the agents and groups (CAgentDefinitions::WritePerlAgents
// and WritePerlGroups).

#include "console/agents/AgentDefinitions.h"

#include "console/scripts/ScriptValue.h"

namespace tw::connections {
namespace agent_definitions_perl {

// The result brings its own double quotes, so the templates below put none around the places it
// fills.
QString quoted(const QString& text)
{
    scripts::CScriptValue value(text);
    return QLatin1Char('"') + value.GetPerlEscaped() + QLatin1Char('"');
}

// Returns the bare digit, unlike quoted; the templates that use it supply the quotes.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Inserts after every line holding `directive` the block `makeBlock` builds
// (its argument: whether this is the first block), skipping the inserted
// lines so that none of them starts another block.
template <typename MakeBlock>
void insertAfterDirectives(QStringList& script, const QString& directive, MakeBlock makeBlock)
{
    bool first = true;
    // The size is read anew on each pass, since the script grows while the loop runs.
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (scripts::FindDirective(script.at(i), directive) < 0)
            continue;
        const QStringList block = makeBlock(first);
        first = false;
        for (qsizetype b = 0; b < block.size(); ++b)
            script.insert(i + 1 + b, block.at(b));
        // Steps over the block: a directive at index 4 with 5 inserted lines puts them at 5 to 9,
        // i becomes 9, and the loop goes on at 10 with the line that followed the directive.
        i += block.size();
    }
}

} // namespace agent_definitions_perl

void CAgentDefinitions::WritePerlAgents(QStringList& script) const
{
    using agent_definitions_perl::flag;
    using agent_definitions_perl::quoted;
    agent_definitions_perl::insertAfterDirectives(script, QStringLiteral("@{{INCLUDE_AGENTS"), [this](bool first) {
        QStringList block { QStringLiteral("#"), QStringLiteral("#   Agents."), QStringLiteral("#") };
        // A second "my" in the same Perl scope would start a new, empty hash, so later blocks only
        // assign to the one declared here.
        if (first)
            block << QStringLiteral("my %AgentDefinitions = ();") << QStringLiteral("#");
        for (const CAgentDefinition& agent : m_agents) {
            if (!agent.IsEnabled())
                continue;
            // Key and value go into one arg call, which fills both places in a single pass. With
            // chained calls, a "%2" inside a title would itself be replaced by the next text.
            const QString key = quoted(agent.GetTitle());
            block
                << QStringLiteral("$AgentDefinitions{%1}{\"address\"}     = %2;").arg(key, quoted(agent.GetAddress()))
                << QStringLiteral("$AgentDefinitions{%1}{\"description\"} = %2;")
                       .arg(key, quoted(agent.GetDescription()))
                << QStringLiteral("$AgentDefinitions{%1}{\"port\"}        = %2;").arg(key, quoted(agent.GetPort()))
                << QStringLiteral("$AgentDefinitions{%1}{\"proxy\"}       = %2;").arg(key, quoted(agent.GetProxy()))
                << QStringLiteral("$AgentDefinitions{%1}{\"enable\"}      = \"%2\";").arg(key, flag(agent.IsEnabled()))
                << QStringLiteral("$AgentDefinitions{%1}{\"pingable\"}    = \"%2\";").arg(key, flag(agent.IsPingable()))
                << QStringLiteral("#");
        }
        return block;
    });
}

void CAgentDefinitions::WritePerlGroups(QStringList& script) const
{
    using agent_definitions_perl::quoted;
    agent_definitions_perl::insertAfterDirectives(script, QStringLiteral("@{{INCLUDE_GROUPS"), [this](bool first) {
        QStringList block { QStringLiteral("#"), QStringLiteral("#   Groups."), QStringLiteral("#") };
        if (first)
            block << QStringLiteral("my %GroupDefinitions  = ();") << QStringLiteral("my %GroupDescriptions = ();")
                  << QStringLiteral("#");
        for (const CAgentGroup& group : m_groups) {
            if (!group.IsEnabled())
                continue;
            const QString key = quoted(group.GetName());
            // Members become hash keys with the value 1, so a repeated member yields one key in
            // Perl, and a group without members gets only the two description lines below.
            for (const QString& member : group.GetMembers())
                block << QStringLiteral("$GroupDefinitions{%1}{%2} = 1;").arg(key, quoted(member));
            // CAgentGroup holds no description, so this text is always empty; enable is always 1
            // because disabled groups were skipped above.
            block << QStringLiteral("$GroupDescriptions{%1}{\"description\"} = \"\";").arg(key)
                  << QStringLiteral("$GroupDescriptions{%1}{\"enable\"}      = \"1\";").arg(key) << QStringLiteral("#");
        }
        return block;
    });
}

} // namespace tw::connections
