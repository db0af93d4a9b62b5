/*
 * Picks the agent-side file names for a script request and writes them into the message.
 * ScriptNames chooses a platform's three getters from the type word, and Names calls them for the
 * agent's index. The caller passes the result to PutScriptNames, while PutCommandNames looks up
 * and writes the command file's names in one step.
 */
#include "console/agentlinks/ScriptFileFields.h"

#include "console/agentlinks/AgentTypeBits.h"
#include "console/scripts/PrepareScriptFiles.h"

#include "common/net/AgentMessage.h"

namespace tw::connections {
namespace script_file_fields {

using Getter = QString& (scripts::CPrepareScriptFiles::*)(QString&, unsigned) const;

// Each getter fills the string it is given, and its returned reference is not used. All three
// share one type, so a call that passes them in another order than errors, script, output still
// compiles and mixes up the names.
ScriptFileNames Names(
    const scripts::CPrepareScriptFiles& files, unsigned index, Getter errors, Getter script, Getter output)
{
    ScriptFileNames names;
    (files.*errors)(names.errors, index);
    (files.*script)(names.script, index);
    (files.*output)(names.output, index);
    return names;
}

} // namespace script_file_fields

std::optional<ScriptFileNames> ScriptNames(
    const scripts::CPrepareScriptFiles& files, unsigned index, std::uint32_t type)
{
    using Files = scripts::CPrepareScriptFiles;
    using script_file_fields::Names;
    // The order of these tests decides when a word holds several platform bits: one with both the
    // Windows NT and Unix bits gets the Windows NT names.
    if (type & kAgentWindowsNt)
        return Names(files, index, &Files::GetScriptErrorsFile, &Files::GetScriptFile, &Files::GetScriptOutputFile);
    if (type & kAgentUnix)
        return Names(files, index, &Files::GetUnixErrorsFile, &Files::GetUnixScriptFile, &Files::GetUnixOutputFile);
    if (type & kAgentVms)
        return Names(files, index, &Files::GetVmsErrorsFile, &Files::GetVmsScriptFile, &Files::GetVmsOutputFile);
    if (type & kAgentAs400)
        return Names(files, index, &Files::GetAs400ErrorsFile, &Files::GetAs400ScriptFile, &Files::GetAs400OutputFile);
    if (type & kAgentMvs)
        return Names(files, index, &Files::GetMvsErrorsFile, &Files::GetMvsScriptFile, &Files::GetMvsOutputFile);
    if (type & kAgentTandem)
        return Names(
            files, index, &Files::GetTandemErrorsFile, &Files::GetTandemScriptFile, &Files::GetTandemOutputFile);
    return std::nullopt;
}

void PutScriptNames(net::CAgentMessage& message, const ScriptFileNames& names)
{
    message.PutScriptFileErrors(names.errors.toStdString());
    // The script itself goes into the input field, as the agent reads it as input.
    message.PutScriptFileInput(names.script.toStdString());
    message.PutScriptFileOutput(names.output.toStdString());
}

// No type word is tested here, so the caller decides whether the agent takes a command file. The
// names go to the DOS fields, apart from those PutScriptNames fills, so one message can carry both
// sets.
void PutCommandNames(net::CAgentMessage& message, const scripts::CPrepareScriptFiles& files, unsigned index)
{
    using Files = scripts::CPrepareScriptFiles;
    const ScriptFileNames names = script_file_fields::Names(
        files, index, &Files::GetCommandErrorsFile, &Files::GetCommandFile, &Files::GetCommandOutputFile);
    message.PutDosFileErrors(names.errors.toStdString());
    message.PutDosFileInput(names.script.toStdString());
    message.PutDosFileOutput(names.output.toStdString());
}

} // namespace tw::connections
