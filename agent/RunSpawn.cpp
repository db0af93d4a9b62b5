#include "agent/RunSpawn.h"

#include "agent/RunSpawnChild.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

namespace tw::agent {
namespace run_spawn {

#if (defined(__x86_64__) || defined(__aarch64__)) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kBuildStartsDirectly = true;
#else
constexpr bool kBuildStartsDirectly = false;
#endif

// The new process's stack until its exec, on the stack of the calling
// thread, which does not run meanwhile.
constexpr std::size_t kChildStack = 16 * 1024;

} // namespace run_spawn

bool DirectStartAvailable()
{
    return run_spawn::kBuildStartsDirectly && KernelClosesRanges();
}

DirectStart StartInGroup(const DirectLaunch& launch)
{
    DirectStart started;
    if constexpr (!run_spawn::kBuildStartsDirectly) {
        started.error = ENOSYS;
        started.refused = true;
        return started;
    }
    ChildStart child { launch.folder->c_str(), launch.argv, launch.envp, launch.input, launch.output, launch.errors,
        launch.ownSession, 0 };
    alignas(16) char stack[run_spawn::kChildStack];
    int pidfd = -1;
    // Every signal blocked while the new process starts: it sets them to
    // their defaults before it unblocks any.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const long pid = CloneIntoGroup(launch.group, stack, sizeof stack, &pidfd, &child);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    if (pid < 0) {
        started.error = int(-pid);
        started.refused = started.error == ENOSYS || started.error == EINVAL || started.error == E2BIG
            || started.error == EOPNOTSUPP;
        return started;
    }
    UniqueFd process(pidfd);
    if (child.error != 0) {
        started.error = child.error;
        while (::waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) { }
        return started;
    }
    started.pid = static_cast<pid_t>(pid);
    started.pidfd = std::move(process);
    return started;
}

} // namespace tw::agent
