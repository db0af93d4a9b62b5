#pragma once
// The keeper of one script run that the agent does not start straight into
// its control group (RunKeepers.h): the program "TarnwellRunKeeper" beside
// the agent (RunKeeperMain.cpp), started by the agent with posix_spawn for
// each such run. It is static and links no C library (RunKeeperSystem.h),
// so that its start costs a small part of the shell's. It starts in a
// session of its own (so the run's session and process group carry the
// keeper's pid), starts the run's program from a copy of itself with the
// settings SpawnSettings.h gives a program, and is the child subreaper of
// everything the run starts,
// so that a process left in the background, double-forked or moved to a
// session of its own still has the keeper as an ancestor. When the program
// exits, or the keeper receives SIGTERM, the keeper kills (SIGKILL) and
// reaps every process below it, repeating until it has no child left, then
// reports and exits. A run therefore ends with all of its processes, and a
// report means none is left.
//
// The keeper never searches the host's processes for the run's: a run that
// left nothing is known by one waitpid, and the survivors of one that did
// are read from the run's control group, else from the keeper's children
// list (/proc/thread-self/children), and only on a kernel without that
// list from the parents in /proc.
//
// What the keeper is given, by position only, so that no text of the run
// is ever read as an option:
// - arguments: the run's working folder, then the program's argument
//   vector, whose first entry is the program's path;
// - environment: the run's, which the program gets as it is;
// - descriptors: /dev/null as 0, the program's output and errors as 1 and 2
//   (the program inherits them; the keeper closes its own once the program
//   started), the write end of the report pipe as kKeeperReport, and
//   cgroup.procs of the run's control group (RunCgroup.h), open for reading
//   and writing, as kKeeperGroup when the run has one; nothing else;
// - every signal blocked: the keeper takes SIGCHLD and SIGTERM with
//   sigwaitinfo, and the program starts with none blocked.

#include <sys/types.h>

#include <string>

namespace tw::agent {

inline constexpr const char* kKeeperProgram = "TarnwellRunKeeper";
inline constexpr int kKeeperReport = 3;
inline constexpr int kKeeperGroup = 4;
// The keeper's arguments before the program's argument vector.
inline constexpr int kKeeperFolderArgument = 1;
inline constexpr int kKeeperVectorArgument = 2;

// What the keeper writes to its report descriptor (one write) before it exits.
struct KeeperReport {
    int spawnError = 0; // posix_spawn's result; the program did not start when not 0
    int status = 0; // the program's wait status
};

struct KeeperLaunch {
    const std::string* folder = nullptr; // the run's working folder
    char* const* argv = nullptr; // argv[0]: the program's path
    char* const* envp = nullptr;
    int output = -1;
    int errors = -1;
    int report = -1; // the report pipe's write end
    int cgroup = -1; // cgroup.procs of the run's group; -1 for none
};

// Starts the keeper program `keeper` for the run; its pid, or -1 with errno
// set.
pid_t StartKeeper(const std::string& keeper, const KeeperLaunch& launch);

} // namespace tw::agent
