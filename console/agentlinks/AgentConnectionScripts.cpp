// The script requests of a connection: sending the prepared scripts (16)
// and asking for their results (15), with the file names for the agent's
// platform, and the include selection of the scripts.

#include "console/agentlinks/AgentConnection.h"

#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/ScriptFileFields.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptValue.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"

namespace tw::connections {

namespace agent_connection_scripts {

// ExpandIncludes takes whatever follows this marker on its line as the title of the one agent the
// block is for.
const QString kIncludeBegin = QStringLiteral("@{{INCLUDE_BEGIN");
const QString kIncludeEnd = QStringLiteral("@{{INCLUDE_END");

} // namespace agent_connection_scripts

// Copies `in` to `out` line by line, leaving out the marker lines that open and close a block and
// the contents of blocks for another agent. `out` is cleared first, so it must not be the same
// list as `in`. Blocks do not nest: inside one only the end marker is looked for, and a block
// without an end marker runs to the end of the list.
void CAgentConnection::ExpandIncludes(const QString& agentTitle, const QStringList& in, QStringList& out)
{
    namespace marker = agent_connection_scripts;
    out.clear();
    bool inBlock = false;
    bool matching = false;
    for (const QString& line : in) {
        if (!inBlock) {
            // A marker at the line's very first character is plain text, and
            // so is one inside a Perl-escaped value.
            const qsizetype begin = scripts::FindDirective(line, marker::kIncludeBegin);
            if (begin > 0) {
                inBlock = true;
                // In "# @{{INCLUDE_BEGIN web01" the marker starts at 2 and is 16 characters long,
                // so mid(18) gives " web01" and the trim leaves "web01". An agent titled "WEB01"
                // matches too, as case is ignored.
                const QString name = line.mid(begin + marker::kIncludeBegin.size()).trimmed();
                matching = name.compare(agentTitle, Qt::CaseInsensitive) == 0;
                continue;
            }
        } else if (scripts::FindDirective(line, marker::kIncludeEnd) > 0) {
            inBlock = false;
            continue;
        }
        if (!inBlock || matching)
            out.append(line);
    }
}

void CAgentConnection::SendScript(
    const QString& title, scripts::CPrepareScriptFiles& files, std::uint32_t instance, bool trace)
{
    const unsigned index = m_context;
    // GetSocket gives -1 when the link has no usable socket; the max makes that 0, where the bare
    // cast would make it 4294967295.
    files.AddClientInfoBlock(unsigned(std::max(GetLink().GetSocket(), 0)));
    files.AddServerInfoBlock(m_definition.GetTitle());

    std::unique_ptr<CCommsPacket> packet = NewPacket(PacketType::Send, 0, 0, 0, m_context);
    net::CAgentMessage& request = packet->GetMessage();
    request.SetOpcode(net::agent::opcode::kScript);
    request.SetUnicode(m_unicodeAgent);
    request.PutInstance(instance);

    // What the trace shows: (file name, lines) per file sent.
    QList<std::pair<QString, QStringList>> sent;
    const std::uint32_t type = m_typeWord;
    const std::optional<ScriptFileNames> names = ScriptNames(files, index, type);
    QStringList script;
    // The first platform bit that matches decides. A Windows agent gets two files in one request,
    // the command file and the script; the other platforms get the script alone.
    if (type & kAgentWindowsNt) {
        PutCommandNames(request, files, index);
        ExpandIncludes(m_definition.GetTitle(), files.GetScriptWindows(), script);
        const QStringList& commands = files.GetCommandFileLines(index);
        QString commandFile;
        files.GetCommandFile(commandFile, index);
        sent.append({ commandFile, commands });
        request.PutDosInput(ToWireTexts(commands));
    } else if (type & kAgentUnix) {
        ExpandIncludes(m_definition.GetTitle(), files.GetUnixScript(type & kAgentSubtypeMask), script);
    } else if (type & kAgentVms) {
        // The VMS and AS/400 scripts go out as prepared, without the include selection.
        script = files.GetScriptVMS();
    } else if (type & kAgentAs400) {
        script = files.GetScriptAS400();
    }
    if (names && (type & (kAgentWindowsNt | kAgentUnix | kAgentVms | kAgentAs400))) {
        PutScriptNames(request, *names);
        request.PutScriptInput(ToWireTexts(script));
        sent.append({ names->script, script });
    }

    if (GetLink().GetEnvironment().prefs.traceScripts) {
        for (const auto& [file, lines] : sent) {
            // The mask is applied to the logged copy only; the request already holds the unmasked
            // lines. Without `trace` the log still names the file but shows one fixed line in
            // place of its contents.
            LogScriptSent(file, title,
                trace ? files.GetSecretMask().Apply(lines)
                      : QStringList { QStringLiteral("This script cannot be displayed.") });
        }
    }
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

// Derives the file names from `files`, m_context and the type word just as SendScript does, so
// both requests name the same files only while these stay unchanged. Unlike SendScript it also
// carries a reply address made of window, message and instance.
void CAgentConnection::RequestResults(quint32 window, std::uint32_t message, const scripts::CPrepareScriptFiles& files,
    std::uint32_t instance, std::uint32_t count1, const QString& title)
{
    const std::uint32_t type = m_typeWord;
    std::unique_ptr<CCommsPacket> packet = NewPacket(PacketType::Send, window, message, 0, m_context);
    net::CAgentMessage& request = packet->GetMessage();
    request.SetOpcode(net::agent::opcode::kResults);
    request.SetUnicode(m_unicodeAgent);
    PutReplyAddress(*packet, window, message, instance);
    request.PutCount1(count1);
    if (type & kAgentWindowsNt)
        PutCommandNames(request, files, m_context);
    if (const std::optional<ScriptFileNames> names = ScriptNames(files, m_context, type))
        PutScriptNames(request, *names);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

} // namespace tw::connections
