#pragma once
// The two Perl scripts a custom display runs on the console itself, built
// around its definition's code:
//   pre-processing   once before a refresh sends its requests; its output
//                    steers the display and feeds the agent scripts;
//   post-processing  over every agent reply before the reply reaches the
//                    format; the reply's lines follow "__END__" and the
//                    script reads them through DATA (LoadInputArray puts
//                    them into @input_array).
// Both start from the Perl input-fields block of the prepared agent scripts
// and carry the "KOR User." header, the authorization-server preamble, the
// CodesByTag and StartupByTag hashes and the include blocks (tokens, then
// agents for post-processing only, groups, the access profile).
//
// Every text from outside (titles, agent names, variable entries, users,
// addresses) stands between double quotes in its Perl-escaped form, so that
// no name can end its string; well-formed texts read as written. Pure; the
// caller runs the scripts (CPerlRun, the Perl thread).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tw::access {
class CAccessProfile;
class CAccountTokens;
} // namespace tw::access
namespace tw::connections {
class CAgentDefinitions;
}
namespace tw::customdisplay {
class CCusDspDef;
}
namespace tw::scripts {
class CScriptContext;
}

namespace tw::display {

// One agent of the display as the scripts know it.
struct DspScriptAgent {
    QString name;
    // Its sending link is connected.
    bool connected = false;
    // Its definition's variable entries ("name=value"); none without one.
    QStringList variables;
};

// What both scripts are told of the display.
struct DspScriptFacts {
    const customdisplay::CCusDspDef& definition;
    std::uint32_t loopCounter = 0;
    std::uint32_t windowIndex = 0;
    // The Perl input-fields block of the prepared agent scripts; may be empty.
    QStringList inputFields;
    // In the display's order.
    std::vector<DspScriptAgent> agents;
};

// The session's blocks that replace the include lines; a null source leaves
// its lines as they are.
struct DspScriptIncludes {
    const access::CAccountTokens* tokens = nullptr;
    const connections::CAgentDefinitions* agents = nullptr;
    const access::CAccessProfile* profile = nullptr;
};

// `executableDir` ends in "/". With `connectedAgentList` the script gets
// @ConnectedAgents.
QStringList BuildPreProcessingScript(const scripts::CScriptContext& context, const DspScriptFacts& facts,
    const QString& executableDir, bool connectedAgentList, const DspScriptIncludes& includes);

// The reply of one agent: its name, the texts of its type and platform
// bits, and its script output.
struct DspPostProcessedReply {
    QString agentName;
    QString typeName;
    QString subtypeName;
    QStringList output;
};
QStringList BuildPostProcessingScript(const scripts::CScriptContext& context, const DspScriptFacts& facts,
    const DspPostProcessedReply& reply, const DspScriptIncludes& includes);

} // namespace tw::display
