#include "platform/posix/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/ReadAll.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

extern char** environ;

namespace tw {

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
    (void)readWhole(outputRead.get(), run.output);
    (void)readWhole(errorsRead.get(), run.errors);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tw
