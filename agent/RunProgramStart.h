#pragma once
// The start of the agent's helper programs that link no C library, the run
// keeper and the run guard (RunKeeperSystem.h): RunProgramStart.cpp is their
// entry `_start`, which calls their RunProgramMain with the arguments and
// the environment the kernel gave and exits with its result, and defines
// what the compiler may call on its own (memcpy, memmove, memset, memcmp).
// Each program defines RunProgramMain.

namespace tw::agent {

int RunProgramMain(int argc, char** argv, char** envp);

} // namespace tw::agent
