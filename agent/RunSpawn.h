#pragma once
// StartInGroup: a script run's program started straight into the run's
// control group (RunCgroup.h), with no keeper between it and the agent. One
// clone3 makes the process: CLONE_INTO_CGROUP, so that it belongs to the
// group from its first instruction and so does everything it starts, and
// CLONE_VM | CLONE_VFORK on a stack of its own, so that nothing of the
// agent's memory is copied (as posix_spawn starts a program). Until its exec
// it shares the agent's memory and runs system calls only
// (RunKeeperSystem.h): it takes a session of its own (and so its own
// process group), or only a process group of its own, the run's folder
// (where a relative program path is found), every signal at its default and
// none blocked, and /dev/null (`input`, which the agent opens once),
// `output` and `errors` as its standard streams, its only descriptors; then
// it becomes the program. The agent is its parent and waits for it.
//
// DirectStartAvailable says whether this build and kernel may start
// programs so: x86-64 or AArch64 without a sanitizer (whose runtime cannot
// follow a process sharing its thread's memory), and a kernel with
// CLONE_INTO_CGROUP (5.7) and close_range (5.9), of which StartInGroup
// reports the first as `refused`.

#include "platform/posix/UniqueFd.h"

#include <sys/types.h>

#include <string>

namespace tw::agent {

struct DirectLaunch {
    const std::string* folder = nullptr; // the run's working folder
    char* const* argv = nullptr; // argv[0]: the program's path
    char* const* envp = nullptr;
    int input = -1; // /dev/null, open for reading; -1: the new process opens it
    int output = -1; // not one of 0 to 2
    int errors = -1; // not one of 0 to 2
    int group = -1; // the run's control group's folder, open
    bool ownSession = true; // else only a process group of its own
};

struct DirectStart {
    pid_t pid = -1; // -1: the program did not start
    UniqueFd pidfd; // the program's, while pid is set
    int error = 0; // errno, when the program did not start
    bool refused = false; // the kernel starts no process into a group: use a keeper
};

bool DirectStartAvailable();

// Starts the program; safe from any thread.
DirectStart StartInGroup(const DirectLaunch& launch);

} // namespace tw::agent
