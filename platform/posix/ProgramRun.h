#pragma once
// Runs a program to its end and collects what it writes: the program's
// path (looked up in PATH when it holds no "/") and its arguments, never a
// shell, started with SpawnSettings (own process group, no inherited
// descriptors). Safe from any thread; blocks until the program ends.

#include <string>
#include <vector>

namespace tw {

struct ProgramRun {
    int spawnError = 0; // errno of posix_spawn; 0 when the program started
    int exitCode = -1; // the exit status; -1 when it ended by a signal or its end was lost
    int signal = 0; // the signal that ended it; 0 when it exited or its end was lost
    std::string output;
    std::string errors;

    // Started and ended with status 0.
    bool succeeded() const { return spawnError == 0 && exitCode == 0; }
};

// `arguments` holds the program first. Standard output and standard error
// are read side by side, as the program writes them.
ProgramRun runProgram(const std::vector<std::string>& arguments);

} // namespace tw
