#include "platform/accounts/ToolRunner.h"

#include <cerrno>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

extern char** environ;

namespace tw::accounts {

Result<int> runTool(const std::vector<std::string>& argv, std::string_view input)
{
    // A socket rather than a pipe: a tool that exits without reading its
    // input must not kill this process with SIGPIPE (send's MSG_NOSIGNAL).
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return Status::error("Cannot start " + argv.front(), 31);
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    pid_t pid = 0;
    int started = 0;
    {
        const SpawnSettings settings("/", -1, -1, theirs.get());
        const std::vector<char*> pointers = SpawnPointers(argv);
        started = ::posix_spawnp(
            &pid, argv.front().c_str(), settings.Actions(), settings.Attributes(), pointers.data(), environ);
    }
    theirs.reset();
    if (started != 0)
        return Status::error("Cannot start " + argv.front(), 2);
    std::size_t done = 0;
    while (done < input.size()) {
        const ssize_t count = ::send(ours.get(), input.data() + done, input.size() - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    ours.reset();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return Status::error(argv.front() + " was lost", 31);
    if (!WIFEXITED(status))
        return Status::error(argv.front() + " ended by a signal", 31);
    return WEXITSTATUS(status);
}

} // namespace tw::accounts
