#pragma once
// The part of StartInGroup (RunSpawn.h) made of system calls alone: the
// clone3 that makes the new process, and what the new process does up to
// its exec. It is compiled on its own, with the kernel's headers and no C
// library header (the two declare the same things differently), so this
// header includes none either.

#include <cstddef>

namespace tw::agent {

// What the new process needs before its exec, and where it tells why it
// could not run the program (the caller is suspended until it has).
struct ChildStart {
    const char* folder;
    char* const* argv;
    char* const* envp;
    int input; // /dev/null, or -1 for the new process to open it
    int output;
    int errors;
    bool ownSession; // else only a process group of its own
    int error; // errno; 0 once the program runs
};

// clone3 with CLONE_VM | CLONE_VFORK | CLONE_INTO_CGROUP | CLONE_PIDFD: the
// new process runs on `stack` in the group whose folder `group` holds open,
// takes `start` (RunSpawn.h) and execs the program. Returns its pid with
// `pidfd` set, or -errno; the caller blocks every signal around it.
long CloneIntoGroup(int group, void* stack, std::size_t stackSize, int* pidfd, ChildStart* start);

// The kernel has close_range.
bool KernelClosesRanges();

} // namespace tw::agent
