/*
 * Makes the pidfd_open system call directly and gives a UniqueFd its result.
 */
#include "platform/posix/ProcessFd.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace tw {

UniqueFd openProcessFd(pid_t pid)
{
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0U)));
}

} // namespace tw
