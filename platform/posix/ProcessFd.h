#pragma once
// A pidfd: a descriptor of one process, which never reaches a later holder
// of its number, and which turns readable when the process ends, reaped or
// not (Linux 5.3).

#include <sys/types.h>

#include "platform/posix/UniqueFd.h"

namespace tw {

// A pidfd of the process `pid`; invalid, errno set, when there is no such
// process (ESRCH) or the kernel gives none.
UniqueFd openProcessFd(pid_t pid);

} // namespace tw
