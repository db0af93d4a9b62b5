#include "platform/scheduler/JobRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/ExitStatus.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

extern char** environ;

namespace tw::scheduler {

Result<int> RunJobOnce(const JobTable& table, std::uint32_t id, std::time_t now)
{
    auto jobs = table.List(now);
    if (!jobs)
        return jobs.status();
    const auto job = std::find_if(
        jobs->begin(), jobs->end(), [id](const ScheduledJob& each) { return each.id == id && each.runDate != 0; });
    if (job == jobs->end())
        return Status::error("no job that runs once has the id " + std::to_string(id), int(winerror::ERROR_NOT_FOUND));
    if (job->runDate < LocalDate(now)) {
        const Status removed = table.Delete(id);
        if (!removed)
            return removed;
        return Status::error("job " + std::to_string(id) + " was due on " + std::to_string(job->runDate)
                + " and is removed without running",
            int(winerror::ERROR_NOT_FOUND));
    }

    // Cron starts its jobs in the user's home folder, and so does the runner
    // that cron starts: the command keeps the runner's folder.
    const SpawnSettings settings(".", STDOUT_FILENO, STDERR_FILENO);
    const std::vector<std::string> arguments { "/bin/sh", "-c", job->command };
    pid_t child = -1;
    const int spawnError = ::posix_spawn(
        &child, "/bin/sh", settings.Actions(), settings.Attributes(), SpawnPointers(arguments).data(), environ);
    // The job is removed even when its command cannot start: it was due once.
    const Status removed = table.Delete(id);
    if (spawnError != 0)
        return Status::error(std::string("cannot start /bin/sh: ") + std::strerror(spawnError),
            int(winerror::ErrorFromErrno(spawnError)));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!removed)
        return removed;
    return shellExitStatus(status);
}

} // namespace tw::scheduler
