#pragma once
// The family of a process as /proc/<pid>/stat gives it: its parent, process
// group and session. The stat line is "pid (name) state ppid pgrp session
// ...", and the name may hold anything the process set, a ")" or a line end
// too, so the fields are read after the last ")". Any thread.

#include <sys/types.h>

#include <optional>

namespace tw::agent {

struct ProcessFacts {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t session = 0;
};

// Nothing when the process is gone or its stat cannot be read.
std::optional<ProcessFacts> processFactsOf(pid_t pid);

} // namespace tw::agent
