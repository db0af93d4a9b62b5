/*
 * Forks a child that first applies a limit, then runs the test's function and reports through its
 * exit code, which the parent turns into true, false or nothing. The address space and stack
 * variants only supply the limit step. That step runs in the child, so the test program's own
 * limits stay as they were.
 */
#include "testing/LimitedChild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace tw::testsupport {
namespace limited_child {

// The bytes the process has mapped now (VmSize of /proc/self/status).
std::size_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

} // namespace limited_child

std::optional<bool> RunsInLimitedChild(const std::function<bool()>& limit, const std::function<bool()>& run)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // Exit codes: 0 for true, 1 for false, 2 when the limit could not be set, 3 for an
        // exception. _exit skips the exit handlers and stream flushes inherited from the parent.
        try {
            if (!limit())
                ::_exit(2);
            ::_exit(run() ? 0 : 1);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    // A signal that interrupts the wait is no result, so the wait starts again.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

std::optional<bool> RunsWithAddressSpaceLimit(std::size_t bytes, const std::function<bool()>& run)
{
    const auto limit = [bytes] {
        rlimit space {};
        ::getrlimit(RLIMIT_AS, &space);
        // Measured in the child just before the limit is set: 50 MiB mapped and 10 MiB allowed
        // give 60 MiB.
        space.rlim_cur = limited_child::mappedBytes() + bytes;
        // setrlimit refuses a soft limit above the hard one, so the request is cut down to it.
        if (space.rlim_max != RLIM_INFINITY && space.rlim_cur > space.rlim_max)
            space.rlim_cur = space.rlim_max;
        return ::setrlimit(RLIMIT_AS, &space) == 0;
    };
    return RunsInLimitedChild(limit, run);
}

std::optional<bool> RunsWithStackLimit(std::size_t bytes, const std::function<bool()>& run)
{
    const auto limit = [bytes] {
        rlimit stack {};
        ::getrlimit(RLIMIT_STACK, &stack);
        // Only the soft limit is changed; the hard one is passed back as it was read.
        stack.rlim_cur = bytes;
        if (stack.rlim_max != RLIM_INFINITY && stack.rlim_cur > stack.rlim_max)
            stack.rlim_cur = stack.rlim_max;
        return ::setrlimit(RLIMIT_STACK, &stack) == 0;
    };
    return RunsInLimitedChild(limit, run);
}

} // namespace tw::testsupport
