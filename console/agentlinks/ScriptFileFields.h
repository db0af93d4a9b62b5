#pragma once
// The file-name fields of the script requests (16, and 15 for the results):
// the agent-side names of the script, its errors and its output for the
// agent's platform, and on a Windows NT agent those of the command file
// that runs it. CAgentConnection and CAgentScriptRun both fill them.

#include <QString>

#include <cstdint>
#include <optional>

namespace tw::net {
class CAgentMessage;
}
namespace tw::scripts {
class CPrepareScriptFiles;
}

namespace tw::connections {

// One platform's three agent files: errors, script (or input) and output.
struct ScriptFileNames {
    QString errors;
    QString script;
    QString output;
};

// The script's names for the first platform bit `type` holds, for the
// agent of that index; none for other agents.
std::optional<ScriptFileNames> ScriptNames(
    const scripts::CPrepareScriptFiles& files, unsigned index, std::uint32_t type);
// "Script file errors", "Script file input" and "Script file output".
void PutScriptNames(net::CAgentMessage& message, const ScriptFileNames& names);
// "DOS file errors", "DOS file input" and "DOS file output": the Windows
// command file's names for the agent of that index.
void PutCommandNames(net::CAgentMessage& message, const scripts::CPrepareScriptFiles& files, unsigned index);

} // namespace tw::connections
