#pragma once
// Script requests as the console sends them (opcodes 16 and 15), with the
// agent file names the console prepares for one connection.

#include "agent/tests/AgentTestClient.h"

#include <cstdint>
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

// A script's run: the reply's lines, or what failed on the way to them.
struct ScriptRun {
    std::string failure; // empty: the reply came
    std::vector<std::string> output; // "Script output"
    std::vector<std::string> errors; // "Script errors"
    std::vector<std::string> dosErrors; // "DOS errors" (Windows NT)
};

// Secures a Unicode link to the agent on `port` with the key "alpha", stores
// `script` as a UNIX or a Windows NT agent's (with its command file), runs it
// and fetches the reply.
ScriptRun RunScript(std::uint16_t port, bool windows, const std::vector<std::string>& script);

} // namespace tw::agent::testing
