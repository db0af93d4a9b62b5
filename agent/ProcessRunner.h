#pragma once
// Runs one program as a script run: started from an argument vector (never
// through a shell), in a working folder, with the environment given and
// nothing else, standard input from /dev/null, in a process group of its
// own (in a session of its own too where the agent has a controlling
// terminal, which no run may reach, and where a keeper starts it), and no
// descriptor of the agent inherited; straight into the run's control group
// where the agent starts its runs so, else by the run's keeper
// (RunKeepers.h).
//
// Its standard output and error are read through pipes, each up to the
// output bound. The run ends when the program exits, or is stopped (SIGKILL)
// when it outlives the time limit, when a stream passes the bound, when the
// stop event is set, or when the peer of the connection it runs for has
// closed that connection (no one is left to read its result). Every
// process the run started ends with it, also one left in the background or
// in a session of its own: the run's control group ends what is left in it
// where the agent may make one, the keeper what stays below it, and what
// outlived a keeper is ended by `keepers` (RunKeepers.h), with the agent as
// the subreaper of its runs. When RunProcess returns, none of them is left.

#include "agent/RunKeepers.h"
#include "platform/posix/SyncEvent.h"

#include <chrono>
#include <string>
#include <vector>

namespace tw::agent {

struct ProcessSpec {
    std::vector<std::string> arguments; // arguments[0]: the program's path
    std::vector<std::string> environment; // "NAME=value" entries
    std::string folder; // working folder
    std::chrono::seconds timeLimit { 300 };
    // Bytes kept of each stream at most; a stream that passes it is cut
    // there, before a UTF-8 character the bound would part.
    std::size_t outputLimit = 16u << 20;
    int peer = -1; // the connection the run answers on; -1: none
};

struct ProcessOutcome {
    bool started = false;
    std::string startError; // why it could not start
    int exitCode = -1; // when it exited
    int signal = 0; // when a signal ended it
    bool timedOut = false;
    bool outputLimited = false;
    bool stopped = false; // by the stop event
    bool abandoned = false; // stopped: the peer closed the connection
    std::string output; // standard output
    std::string errors; // standard error
};

ProcessOutcome RunProcess(const ProcessSpec& spec, const SyncEvent& stop, RunKeepers& keepers);

} // namespace tw::agent
