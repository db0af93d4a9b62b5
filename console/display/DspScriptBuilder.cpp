/*
 * Assembles both Perl scripts as lists of lines from shared helpers, in an order the scripts
 * depend on. Input fields come before the tag hashes, whose startup values refer to $INPUT_
 * variables, and the hashes come before the definition's code. Include lines are expanded once
 * that code is in the list. Pre-processing adds the agents' variables; post-processing opens with
 * the replying agent and LoadInputArray and closes with the reply as data. The facts, sources and
 * reply are only read.
 */
#include "console/display/DspScriptBuilder.h"

#include "console/access/AccessProfile.h"
#include "console/access/AccountTokens.h"
#include "console/agents/AgentDefinitions.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/DspTagHashes.h"
#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/PerlHeaderLines.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

namespace tw::display {

namespace dsp_script_builder {

// Room for the header before the reply's lines, so that building it does
// not grow the list.
constexpr qsizetype kHeaderRoom = 100;

// Gives a complete Perl string literal, quotes included, so callers must not add their own.
// Escaping comes first; otherwise the enclosing quotes would be escaped as well.
QString quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(scripts::PerlEscaped(text));
}

void addInputFields(QStringList& lines, const QStringList& inputFields)
{
    if (inputFields.isEmpty())
        return;
    lines += inputFields;
    lines << QStringLiteral("#");
}

void addLoopCounter(QStringList& lines, std::uint32_t loopCounter)
{
    lines << QStringLiteral("my $LOOP_COUNTER = \"%1\";").arg(loopCounter);
}

// A null executableDir leaves out the EXECUTABLE_DIR line, which is how post-processing calls
// this.
void addKorUser(QStringList& lines, const scripts::CScriptContext& context, const DspScriptFacts& facts,
    const QString* executableDir)
{
    lines << QStringLiteral("#") << QStringLiteral("#") << QStringLiteral("#   KOR User.") << QStringLiteral("#");
    lines += scripts::KorUserVariables(context, facts.definition.GetTitle(), false);
    if (executableDir != nullptr)
        lines << scripts::PerlHeaderVariable(QStringLiteral("EXECUTABLE_DIR"), *executableDir);
    lines << scripts::PerlHeaderVariable(QStringLiteral("WINDOW_INDEX"), QString::number(facts.windowIndex));
}

// Only pushes: the caller must already have written the declaration of @ConnectedAgents.
void addConnectedAgents(QStringList& lines, const DspScriptFacts& facts)
{
    for (const DspScriptAgent& agent : facts.agents)
        if (agent.connected)
            lines << QStringLiteral("push(@ConnectedAgents, %1);").arg(quoted(agent.name));
}

// The hashes go in front of the code so that they are filled by the time it runs. The StartupByTag
// lines name $INPUT_ variables, so addInputFields has to be called earlier.
void addTagHashesAndCode(QStringList& lines, const DspScriptFacts& facts, const QStringList& code)
{
    WriteCodesByTag(lines, facts.definition);
    WriteStartupByTag(lines, facts.definition);
    lines += code;
}

// Works in place on the lines gathered so far, so it must follow the definition's code, where
// include lines may stand. Groups come from the same source as the agents but are expanded for
// both scripts.
void expandIncludes(QStringList& lines, const DspScriptIncludes& includes, bool withAgents)
{
    if (includes.tokens != nullptr)
        includes.tokens->WritePerlTokens(lines);
    if (withAgents && includes.agents != nullptr)
        includes.agents->WritePerlAgents(lines);
    if (includes.agents != nullptr)
        includes.agents->WritePerlGroups(lines);
    if (includes.profile != nullptr)
        includes.profile->WritePerlProfile(lines);
}

} // namespace dsp_script_builder

using namespace dsp_script_builder;

QStringList BuildPreProcessingScript(const scripts::CScriptContext& context, const DspScriptFacts& facts,
    const QString& executableDir, bool connectedAgentList, const DspScriptIncludes& includes)
{
    QStringList lines;
    addInputFields(lines, facts.inputFields);
    addLoopCounter(lines, facts.loopCounter);
    addKorUser(lines, context, facts, &executableDir);
    scripts::AddAuthSvrPerlPreamble(context, lines, false, false);

    lines << QStringLiteral("#") << QStringLiteral("#   Agent Variables") << QStringLiteral("#")
          << QStringLiteral("my %AgentVariables = ();");
    for (const DspScriptAgent& agent : facts.agents) {
        for (const QString& entry : agent.variables) {
            // An entry without "=" or with an empty name is skipped. Only the first "=" separates:
            // "PATH=a=b" gives the name PATH and the value a=b, and "PATH=" gives an empty value.
            const qsizetype equals = entry.indexOf(u'=');
            if (equals <= 0)
                continue;
            // The three texts go into one arg call because chained calls would take a "%2" inside
            // an agent's name for a placeholder.
            lines << QStringLiteral("$AgentVariables{%1}{%2}  = %3;")
                         .arg(quoted(agent.name), quoted(entry.left(equals)), quoted(entry.mid(equals + 1)));
        }
    }
    lines << QStringLiteral("#");

    // Declaration and pushes depend on the same flag, so no push can refer to an array this block
    // has not declared.
    if (connectedAgentList) {
        lines << QStringLiteral("#") << QStringLiteral("#   Connected Agents") << QStringLiteral("#")
              << QStringLiteral("my @ConnectedAgents = ();");
        addConnectedAgents(lines, facts);
        lines << QStringLiteral("#");
    }
    addTagHashesAndCode(lines, facts, facts.definition.GetPreScript());
    expandIncludes(lines, includes, false);
    return lines;
}

QStringList BuildPostProcessingScript(const scripts::CScriptContext& context, const DspScriptFacts& facts,
    const DspPostProcessedReply& reply, const DspScriptIncludes& includes)
{
    const qsizetype n = reply.output.size();
    QStringList lines;
    lines.reserve(n + kHeaderRoom);
    // @ConnectedAgents is declared here unconditionally, unlike in pre-processing, so it exists
    // and is empty when no agent is connected.
    lines << QStringLiteral("#++") << QStringLiteral("#") << QStringLiteral("#   Post-Processing, server information.")
          << QStringLiteral("#") << QStringLiteral("my $server_name     = %1;").arg(quoted(reply.agentName))
          << QStringLiteral("my $server_type     = %1;").arg(quoted(reply.typeName))
          << QStringLiteral("my $server_sub_type = %1;").arg(quoted(reply.subtypeName))
          << QStringLiteral("my @CurrentServers  = ();") << QStringLiteral("my @ConnectedAgents = ();")
          << QStringLiteral(" ");
    // @CurrentServers gets every agent, @ConnectedAgents just the connected ones: with A connected
    // and B not, the first holds A and B, the second A.
    for (const DspScriptAgent& agent : facts.agents)
        lines << QStringLiteral("push(@CurrentServers,  %1);").arg(quoted(agent.name));
    addConnectedAgents(lines, facts);
    lines << QString();
    addKorUser(lines, context, facts, nullptr);
    scripts::AddAuthSvrPerlPreamble(context, lines, false, false);

    lines << QString() << QStringLiteral("my @input_array = ();") << QString() << QStringLiteral("sub LoadInputArray")
          << QStringLiteral("{");
    // $#input_array is the last index, hence n - 1: a reply of 3 lines sets it to 2. An empty
    // reply needs no pre-sizing.
    if (n > 0)
        lines << QStringLiteral("    #") << QStringLiteral("    #   Pre-size to hold [0 to %1] entries.").arg(n - 1)
              << QStringLiteral("    #") << QStringLiteral("    $#input_array = %1;").arg(n - 1) << QString();
    // The definition's code calls it where it likes: its $_ may be a loop's
    // alias of the code's own values or of a constant, and its $/ anything.
    lines << QStringLiteral("    local $_;") << QStringLiteral("    local $/ = \"\\n\";")
          << QStringLiteral("    while(<main::DATA>)") << QStringLiteral("    {") << QStringLiteral("        chomp;")
          << QStringLiteral("        $input_array[$idx++] = $_;") << QStringLiteral("    }") << QStringLiteral("}")
          << QStringLiteral("#") << QStringLiteral("#--") << QStringLiteral("#");
    // The header is done: what follows may be long, the list takes its size.
    lines.squeeze();
    addInputFields(lines, facts.inputFields);
    addLoopCounter(lines, facts.loopCounter);
    lines << QStringLiteral("#");
    addTagHashesAndCode(lines, facts, facts.definition.GetPostScript());
    // Done before the reply is appended, so a reply line that looks like an include line stays as
    // the agent sent it.
    expandIncludes(lines, includes, true);
    lines << QStringLiteral("__END__");
    // Must remain the last addition: Perl stops compiling at __END__, and anything appended later
    // would reach the script as further reply lines.
    lines += reply.output;
    return lines;
}

} // namespace tw::display
