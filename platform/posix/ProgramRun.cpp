#include "platform/posix/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/posix/PollUntil.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

extern char** environ;

namespace tw {
namespace program_run {

constexpr std::size_t kReadSize = 64 * 1024;

// Reads both pipes as they fill, up to the end of both or a failed read, so
// that a program writing much to one of them never waits on a full pipe
// while the other is read. The buffer is on the heap: callers run on
// threads with small stacks too (a script thread of the agent module).
void collect(int outputFd, int errorsFd, std::string& output, std::string& errors)
{
    pollfd pipes[2] = { { outputFd, POLLIN, 0 }, { errorsFd, POLLIN, 0 } };
    std::string* const into[2] = { &output, &errors };
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
    for (int open = 2; open > 0;) {
        if (pollUntil(pipes, std::chrono::steady_clock::time_point::max()) < 0)
            return;
        for (std::size_t i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0)
                continue;
            const ssize_t count = ::read(pipes[i].fd, buffer.get(), kReadSize);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                pipes[i].fd = -1; // poll passes over it from now on
                --open;
                continue;
            }
            into[i]->append(buffer.get(), static_cast<std::size_t>(count));
        }
    }
}

} // namespace program_run

ProgramRun runProgram(const std::vector<std::string>& arguments)
{
    ProgramRun run;
    int output[2];
    int errors[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        run.spawnError = errno;
        return run;
    }
    UniqueFd outputRead(output[0]);
    UniqueFd outputWrite(output[1]);
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        run.spawnError = errno;
        return run;
    }
    UniqueFd errorsRead(errors[0]);
    UniqueFd errorsWrite(errors[1]);
    pid_t child = 0;
    {
        const SpawnSettings settings("/", outputWrite.get(), errorsWrite.get());
        const std::vector<char*> argv = SpawnPointers(arguments);
        run.spawnError
            = ::posix_spawnp(&child, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
    }
    outputWrite.reset();
    errorsWrite.reset();
    if (run.spawnError != 0)
        return run;
    // What the pipes deliver up to their end or a failed read.
    program_run::collect(outputRead.get(), errorsRead.get(), run.output, run.errors);
    int status = 0;
    pid_t waited = -1;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) { }
    // A process that ignores SIGCHLD has its children reaped by the system
    // (ECHILD here): the run's end is lost and it did not succeed.
    run.exitCode = waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = waited == child && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

} // namespace tw
