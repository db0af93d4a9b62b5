#include "platform/accounts/ToolRunner.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

extern char** environ;

namespace tw::accounts {
namespace {

// The tool's file: in the absolute folders of PATH, then in the system's
// folders, which a process without PATH or with cron's short one
// (/usr/bin:/bin) lacks; posix_spawnp would look only on PATH, or in /bin and
// /usr/bin without it. The bare name when none holds it, for posix_spawnp's
// own search.
std::string toolFile(const std::string& tool)
{
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string_view entries(path);
        while (!entries.empty()) {
            const std::size_t colon = entries.find(':');
            if (const std::string_view folder = entries.substr(0, colon); folder.starts_with('/'))
                folders.emplace_back(folder);
            entries.remove_prefix(colon == std::string_view::npos ? entries.size() : colon + 1);
        }
    }
    folders.insert(folders.end(), { "/usr/sbin", "/usr/bin", "/sbin", "/bin" });
    for (const std::string& folder : folders) {
        const std::string file = folder + "/" + tool;
        if (::access(file.c_str(), X_OK) == 0)
            return file;
    }
    return tool;
}

} // namespace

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
            &pid, toolFile(argv.front()).c_str(), settings.Actions(), settings.Attributes(), pointers.data(), environ);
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
