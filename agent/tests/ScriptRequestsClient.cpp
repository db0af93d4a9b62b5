#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

namespace tw::agent::testing {

using namespace net::agent;

namespace {

constexpr const char* kBase = "tester_0012AB34";

void putNames(net::CAgentMessage& message, const ScriptFileNames& names)
{
    message.PutString(kScriptFileErrors, names.scriptErrors);
    message.PutString(kScriptFileInput, names.scriptInput);
    message.PutString(kScriptFileOutput, names.scriptOutput);
    if (names.dosInput.empty())
        return;
    message.PutString(kDosFileErrors, names.dosErrors);
    message.PutString(kDosFileInput, names.dosInput);
    message.PutString(kDosFileOutput, names.dosOutput);
}

} // namespace

ScriptFileNames ScriptFileNames::Unix()
{
    const std::string base = kBase;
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
    return { "ECHO OFF", "ECHO #", "ECHO DOS Command file to run the PERL script tester_0012AB34_script.pl", "CD",
        "SET PERL5LIB=", "SET PERLLIB=", "ECHO PERL Command",
        "QuenraPerl " + flags + " " + names.scriptInput + " 1> " + names.scriptOutput + " 2> " + names.scriptErrors,
        "ECHO Finished" };
}

void PutScript(AgentTestClient& client, const ScriptFileNames& names, const std::vector<std::string>& script,
    const std::vector<std::string>& commandFile, bool replyToSender)
{
    net::CAgentMessage& message = client.Request(opcode::kScript);
    message.PutUInt(kInstance, 10);
    if (replyToSender)
        message.PutUInt(kReplyToSender, 1);
    putNames(message, names);
    message.PutStringArray(kScriptInput, script);
    if (!names.dosInput.empty())
        message.PutStringArray(kDosInput, commandFile);
}

void PutResultsRequest(AgentTestClient& client, const ScriptFileNames& names)
{
    net::CAgentMessage& message = client.Request(opcode::kResults);
    message.PutUInt(kWindow, 7);
    message.PutUInt(kMessage, 8);
    message.PutUInt(kConnection, 9);
    message.PutUInt(kInstance, 10);
    message.PutUInt(kCount1, 1);
    putNames(message, names);
}

} // namespace tw::agent::testing
