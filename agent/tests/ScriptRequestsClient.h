#pragma once
// Script requests as the console sends them (opcodes 16 and 15), with the
// agent file names the console prepares for one connection.

#include "agent/tests/AgentTestClient.h"

#include <string>
#include <vector>

namespace tw::agent::testing {

struct ScriptFileNames {
    std::string scriptErrors, scriptInput, scriptOutput;
    std::string dosErrors, dosInput, dosOutput; // Windows NT only

    // The names of a UNIX or a Windows NT agent for connection index 0.
    static ScriptFileNames Unix();
    static ScriptFileNames Windows();
};

// The command file the console builds for a Windows NT agent: echo lines
// around the one "QuenraPerl <flags> <script> 1> <output> 2> <errors>" line.
std::vector<std::string> CommandFileLines(const ScriptFileNames& names, const std::string& flags = {});

// Puts the script (and for Windows NT the command file) on a 16 request.
void PutScript(AgentTestClient& client, const ScriptFileNames& names, const std::vector<std::string>& script,
    const std::vector<std::string>& commandFile, bool replyToSender);
// A 15 request for the names, with echo fields Window 7, Message 8, Connection 9, Instance 10.
void PutResultsRequest(AgentTestClient& client, const ScriptFileNames& names);

} // namespace tw::agent::testing
