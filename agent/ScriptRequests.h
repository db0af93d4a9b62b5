#pragma once
// ScriptRequests: the script requests of one connection, for agents in
// `unix` and `windows` mode.
//
// 16 stores "Script input" in the file named by String "Script file input"
//    (Windows NT also "DOS input" under "DOS file input") in the
//    connection's folder, made at the first request. It answers "Status" (and
//    "Error") only when UINT "Reply to sender" is set.
// 15 runs the stored script and answers "Script output" and "Script errors"
//    (Windows NT also "DOS output" and "DOS errors"), which are also written
//    to the files the request names:
//    - unix: a script beginning with "#!" is made executable and started
//      directly; any other is run by /bin/sh;
//    - windows: the "QuenraPerl" line of the command file (PerlCommand.h),
//      whose file names must equal the request's, is run by the configured
//      Perl with PERL5LIB set to the module folder alone and the agent's own
//      TARNWELL_* variables (the platform layers' settings, a relative path
//      among them made whole: SettingPaths.h); "DOS errors" says
//      why a run could not start.
// A refused file name, and in unix mode a run that cannot start, are answered
// with 17 "Agent error"; when the program of a script's "#!" line is missing
// or cannot run, the error names that program. A run is bounded by the run-time limit and the
// output limit; Script errors then end with a line that says so. A run also
// ends once the console has closed the connection, as its reply has no
// reader left.
//
// One object per connection, used by the connection's thread only.

#include "agent/AgentConfig.h"
#include "agent/AgentReply.h"
#include "agent/ProcessRunner.h"
#include "agent/WorkFolder.h"
#include "common/net/AgentMessage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw::agent {

class AgentLog;
class MessageRecorder;

struct ScriptContext {
    const AgentConfig& config;
    std::string workFolder;
    std::string title; // "Server title" of an agent error
    std::uint32_t typeWord;
    AgentLog& log;
    MessageRecorder& recorder;
    const SyncEvent& stop;
    RunKeepers& keepers;
    net::Socket connection; // the console's, watched for its close while a run waits
};

class ScriptRequests {
public:
    ScriptRequests(const ScriptContext& context, std::uint32_t connectionNumber);

    // Builds the reply on the message; false when none is to be sent.
    bool OnScript(net::CAgentMessage& message);
    // Always builds a reply (15, or 17).
    void OnResults(net::CAgentMessage& message);

private:
    struct FileNames;

    const ConnectionFolder* folder(std::string& error);
    void runUnix(net::CAgentMessage& message, const FileNames& names, const ReplyEcho& echo);
    void runWindows(net::CAgentMessage& message, const FileNames& names, const ReplyEcho& echo);
    // The Perl run of the command file; nullopt, with the reasons in
    // `dosErrors`, when it could not start.
    std::optional<ProcessOutcome> runPerl(const ConnectionFolder& files, const FileNames& names,
        std::vector<std::string>& dosErrors, std::vector<std::string>& dosOutput);
    ProcessOutcome run(const ConnectionFolder& files, std::vector<std::string> arguments, bool perl);
    std::vector<std::string> environment(bool perl) const;
    std::vector<std::string> errorLines(const ProcessOutcome& outcome) const;
    void agentError(net::CAgentMessage& message, const std::string& what, const std::string& why);
    // Logs an output file that could not be written.
    void logUnwritten(const Status& written);

    const ScriptContext& m_context;
    std::uint32_t m_connectionNumber;
    std::string m_connectionName;
    std::optional<ConnectionFolder> m_folder;
};

} // namespace tw::agent
