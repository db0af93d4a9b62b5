#pragma once
// The keeper of one script run: a process forked from the agent that makes
// a session of its own (so the run's session and process group carry the
// keeper's pid), starts the run's program with posix_spawn and is the child
// subreaper of everything the run starts, so that a process left in the background,
// double-forked or moved to a session of its own still has the keeper as an
// ancestor. When the program exits, or the keeper receives SIGTERM, the
// keeper kills (SIGKILL) and reaps every process below it, repeating until
// it has no child left, then reports and exits. A run therefore ends with
// all of its processes, and a report means none is left.
//
// The keeper never searches the host's processes for the run's: a run that
// left nothing is known by one waitpid, and the survivors of one that did
// are read from the run's control group, else from the keeper's children
// list (/proc/thread-self/children), and only on a kernel without that
// list from the parents in /proc.
//
// The keeper calls only async-signal-safe functions: everything it needs is
// prepared before the fork. It blocks every signal, takes SIGCHLD and SIGTERM
// with sigwaitinfo, and keeps no descriptor of the agent but those it is
// given.

#include <spawn.h>
#include <sys/types.h>

namespace tw::agent {

// What the keeper writes to its report descriptor (one write) before it exits.
struct KeeperReport {
    int spawnError = 0; // posix_spawn's result; the program did not start when not 0
    int status = 0; // the program's wait status
};

struct KeeperLaunch {
    const char* program = nullptr;
    const posix_spawn_file_actions_t* actions = nullptr;
    const posix_spawnattr_t* attributes = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    // Descriptors the keeper keeps: the two the actions give the program as
    // its output and errors (closed by the keeper once the program started),
    // and the write end of the report pipe.
    int output = -1;
    int errors = -1;
    int report = -1;
    // cgroup.procs of the run's control group (RunCgroup.h), open for reading
    // and writing: the keeper joins the group before it starts the program
    // and reads what is left of the run from it; -1 for none.
    int cgroup = -1;
};

// Forks the keeper; its pid, or -1 with errno set.
pid_t StartKeeper(const KeeperLaunch& launch);

} // namespace tw::agent
