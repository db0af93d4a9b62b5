/*
 * Each child reports through its exit status alone, so work's changes to memory never reach the
 * parent; only files and other shared stores do.
 */
#include "testing/ProcessesAtOnce.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tw::testsupport {

bool RunsInProcessesAtOnce(int processes, const std::function<bool(int)>& work)
{
    std::vector<pid_t> children;
    bool done = true;
    for (int process = 0; process < processes; ++process) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(work(process) ? 0 : 1);
        if (child < 0) {
            done = false;
            // The children already started are still waited for below.
            break;
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        pid_t waited = -1;
        do
            waited = ::waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
        // waitpid has run before done is looked at, so an early failure leaves no child unreaped.
        done = done && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return done;
}

} // namespace tw::testsupport
