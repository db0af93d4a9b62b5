/*
 * Builds the two script requests and, in RunScript, sends them in turn over one secured link: the
 * first stores the script, the second brings the reply whose lines fill a ScriptRun. Both get
 * their file names from putNames, so they must be given the same ScriptFileNames. An empty
 * dosInput marks a UNIX agent and leaves out the DOS names and the command file.
 */
#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

namespace tw::agent::testing {

using namespace net::agent;

namespace {

// CommandFileLines spells this base out again in an ECHO line, so a change here needs the same
// change there.
constexpr const char* kBase = "tester_0012AB34";

void putNames(net::CAgentMessage& message, const ScriptFileNames& names)
{
    message.PutScriptFileErrors(names.scriptErrors);
    message.PutScriptFileInput(names.scriptInput);
    message.PutScriptFileOutput(names.scriptOutput);
    if (names.dosInput.empty())
        return;
    message.PutDosFileErrors(names.dosErrors);
    message.PutDosFileInput(names.dosInput);
    message.PutDosFileOutput(names.dosOutput);
}

} // namespace

ScriptFileNames ScriptFileNames::Unix()
{
    const std::string base = kBase;
    // The empty DOS names are what putNames and PutScript test to tell a UNIX agent.
    return { base + "_script_errors_0.log", base + "_script_0", base + "_script_output_0.log", {}, {}, {} };
}

ScriptFileNames ScriptFileNames::Windows()
{
    const std::string base = kBase;
    return { base + "_script_errors_0.txt", base + "_script_0.pl", base + "_script_output_0.txt",
        base + "_command_errors_0.txt", base + "_command_0.bat", base + "_command_output_0.txt" };
}

std::vector<std::string> CommandFileLines(const ScriptFileNames& names, const std::string& flags)
{
    // Empty flags leave two blanks in the line: "QuenraPerl  tester_0012AB34_script_0.pl 1> ...".
    return { "ECHO OFF", "ECHO #", "ECHO DOS Command file to run the PERL script tester_0012AB34_script.pl", "CD",
        "SET PERL5LIB=", "SET PERLLIB=", "ECHO PERL Command",
        "QuenraPerl " + flags + " " + names.scriptInput + " 1> " + names.scriptOutput + " 2> " + names.scriptErrors,
        "ECHO Finished" };
}

void PutScript(AgentTestClient& client, const ScriptFileNames& names, const std::vector<std::string>& script,
    const std::vector<std::string>& commandFile, bool replyToSender)
{
    net::CAgentMessage& message = client.Request(opcode::kScript);
    message.PutInstance(10);
    if (replyToSender)
        message.Put(kReplyToSender, 1);
    putNames(message, names);
    message.PutScriptInput(script);
    // With UNIX names commandFile is ignored, so RunScript can pass one in both cases.
    if (!names.dosInput.empty())
        message.PutDosInput(commandFile);
}

void PutResultsRequest(AgentTestClient& client, const ScriptFileNames& names)
{
    net::CAgentMessage& message = client.Request(opcode::kResults);
    message.PutWindow(7);
    message.Put(kMessage, 8);
    message.PutConnection(9);
    message.PutInstance(10);
    message.PutCount1(1);
    putNames(message, names);
}

// Each early return fills failure alone; what the script itself reports comes back in errors or
// dosErrors, with failure empty.
ScriptRun RunScript(std::uint16_t port, bool windows, const std::vector<std::string>& script)
{
    AgentTestClient client(port);
    if (!client.SecureLink({ "alpha" }).secured)
        return { "the link was not secured", {}, {}, {} };
    client.SetUnicode(true);
    const ScriptFileNames names = windows ? ScriptFileNames::Windows() : ScriptFileNames::Unix();
    PutScript(client, names, script, CommandFileLines(names, ""), true);
    if (!client.Transact() || client.Status() != 1u)
        return { "the script was not stored: " + client.Error(), {}, {}, {} };
    PutResultsRequest(client, names);
    if (!client.Transact() || client.Message().GetOpcode() != opcode::kResults)
        return { "no results came", {}, {}, {} };
    const net::CAgentMessage& reply = client.Message();
    return { {}, reply.Get(kScriptOutput), reply.Get(kScriptErrors), reply.GetDosErrors() };
}

} // namespace tw::agent::testing
