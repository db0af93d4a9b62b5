#pragma once
// A child's end as a shell's `$?` gives it: its exit code, or 128 + the
// signal that ended it. `waitStatus` is what waitpid stored. Any thread.

#include <sys/wait.h>

namespace tw {

inline int shellExitStatus(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

} // namespace tw
