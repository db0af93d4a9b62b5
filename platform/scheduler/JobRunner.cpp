#include "platform/scheduler/JobRunner.h"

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
    // Taken from the table before it starts: another runner of the job finds
    // none, and a job that takes the id afterwards stays.
    const Result<ScheduledJob> job = table.TakeOnce(id);
    if (!job)
        return job.status();
    if (job->runDate < LocalDate(now))
        return Status::error("job " + std::to_string(id) + " was due on " + std::to_string(job->runDate)
                + " and is removed without running",
            int(winerror::ERROR_NOT_FOUND));

    // Cron starts its jobs in the user's home folder, and so does the runner
    // that cron starts: the command keeps the runner's folder.
    const SpawnSettings settings(".", STDOUT_FILENO, STDERR_FILENO);
    const std::vector<std::string> arguments { "/bin/sh", "-c", job->command };
    pid_t child = -1;
    const int spawnError = ::posix_spawn(
        &child, "/bin/sh", settings.Actions(), settings.Attributes(), SpawnPointers(arguments).data(), environ);
    // The job stays removed even when its command cannot start: it was due once.
    if (spawnError != 0)
        return Status::error(std::string("cannot start /bin/sh: ") + std::strerror(spawnError),
            int(winerror::ErrorFromErrno(spawnError)));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return shellExitStatus(status);
}

} // namespace tw::scheduler
