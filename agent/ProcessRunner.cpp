#include "agent/ProcessRunner.h"

#include "agent/RunCgroup.h"
#include "agent/RunKeeper.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace tw::agent {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose read end the agent keeps; both ends close with the object.
struct OutputPipe {
    UniqueFd read;
    UniqueFd write;
    std::string* text = nullptr;

    bool open(std::string& target)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.reset(fds[0]);
        write.reset(fds[1]);
        text = &target;
        ::fcntl(read.get(), F_SETFL, O_NONBLOCK);
        return true;
    }

    // Reads what is there; false once the stream passed the bound.
    bool drain(std::size_t limit)
    {
        char chunk[65536];
        while (read.isValid()) {
            const ssize_t got = ::read(read.get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                read.reset();
                break;
            }
            if (got < 0)
                break;
            const std::size_t room = limit - text->size();
            text->append(chunk, std::min(room, static_cast<std::size_t>(got)));
            if (static_cast<std::size_t>(got) > room)
                return false;
        }
        return true;
    }
};

// Starts the run's keeper (RunKeeper.h), which starts the program.
int spawn(const ProcessSpec& spec, RunKeepers& keepers, OutputPipe& out, OutputPipe& err, int report, int cgroup,
    pid_t& keeper)
{
    const std::vector<char*> argv = SpawnPointers(spec.arguments);
    const std::vector<char*> envp = SpawnPointers(spec.environment);
    keeper = keepers.Start(
        KeeperLaunch { &spec.folder, argv.data(), envp.data(), out.write.get(), err.write.get(), report, cgroup });
    return keeper < 0 ? errno : 0;
}

// Why a run did not start when its keeper did not, or ended without its
// report and not by a signal (a keeper program that is not one).
std::string keeperFailure(const RunKeepers& keepers, const std::string& why)
{
    return "The run keeper " + keepers.Keeper() + " " + why;
}

// The keeper's report, once it has exited; nothing when the keeper died
// without one.
std::optional<KeeperReport> readReport(int report)
{
    KeeperReport result;
    if (!readExactly(report, &result, sizeof result))
        return std::nullopt;
    return result;
}

} // namespace

ProcessOutcome RunProcess(const ProcessSpec& spec, const SyncEvent& stop, RunKeepers& keepers)
{
    ProcessOutcome outcome;
    OutputPipe out;
    OutputPipe err;
    if (spec.arguments.empty() || !out.open(outcome.output) || !err.open(outcome.errors)) {
        outcome.startError = spec.arguments.empty() ? "No program" : std::strerror(errno);
        return outcome;
    }
    int reportFds[2];
    if (::pipe2(reportFds, O_CLOEXEC) != 0) {
        outcome.startError = std::strerror(errno);
        return outcome;
    }
    const UniqueFd report(reportFds[0]);
    UniqueFd reportWrite(reportFds[1]);
    std::optional<RunCgroup> group = keepers.Groups().Take();
    // Without a group, what outlives the keeper comes to the agent.
    if (!group)
        RunKeepers::AdoptOrphans();
    pid_t keeper = -1;
    const int spawned = spawn(spec, keepers, out, err, reportWrite.get(), group ? group->ProcsFd() : -1, keeper);
    out.write.reset();
    err.write.reset();
    reportWrite.reset();
    if (spawned != 0) {
        outcome.startError = keeperFailure(keepers, "could not be started: " + std::string(std::strerror(spawned)));
        return outcome;
    }

    // A pidfd makes the keeper's exit pollable; without one the wait looks every 50 ms.
    const UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, keeper, 0)));
    const auto deadline = Clock::now() + spec.timeLimit;
    const auto endRun = [&] { ::kill(keeper, SIGTERM); };
    bool exited = false;
    int keeperStatus = 0;
    while (!exited) {
        pollfd waits[4] = { { out.read.get(), POLLIN, 0 }, { err.read.get(), POLLIN, 0 },
            { outcome.stopped ? -1 : stop.fd(), POLLIN, 0 }, { pidfd.get(), POLLIN, 0 } };
        const bool killed = outcome.timedOut || outcome.stopped || outcome.outputLimited;
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (killed || !pidfd.isValid())
            left = std::min<long long>(left, 50);
        const int timeout = static_cast<int>(std::max<long long>(killed ? 50 : 0, left));
        if (::poll(waits, pidfd.isValid() ? 4 : 3, timeout) < 0 && errno != EINTR)
            break;
        if (!out.drain(spec.outputLimit) || !err.drain(spec.outputLimit)) {
            outcome.outputLimited = true;
            endRun();
        }
        if (::waitpid(keeper, &keeperStatus, WNOHANG) == keeper) {
            exited = true;
            break;
        }
        if (waits[2].revents != 0 && !outcome.stopped) {
            outcome.stopped = true;
            endRun();
        } else if (Clock::now() >= deadline && !outcome.timedOut) {
            outcome.timedOut = true;
            endRun();
        }
    }
    if (!exited)
        ::waitpid(keeper, &keeperStatus, 0);
    keepers.Ended(keeper);
    const std::optional<KeeperReport> reported = readReport(report.get());
    // A keeper that reported left nothing; something is left only when the
    // keeper itself was killed.
    if (group)
        keepers.Groups().Give(std::move(*group));
    else if (!reported)
        keepers.EndLeftovers(keeper);
    // A keeper killed before its report reads as a program ended by the
    // keeper's signal; one that exited without a report was no keeper.
    if (!reported && WIFEXITED(keeperStatus)) {
        outcome.startError = keeperFailure(
            keepers, "ended without a report (exit code " + std::to_string(WEXITSTATUS(keeperStatus)) + ")");
        return outcome;
    }
    KeeperReport ended;
    if (reported)
        ended = *reported;
    else
        ended.status = WIFSIGNALED(keeperStatus) ? keeperStatus : SIGKILL;
    if (ended.spawnError != 0) {
        outcome.startError = std::strerror(ended.spawnError);
        return outcome;
    }
    outcome.started = true;
    // What the run wrote before it ended is still in the pipes.
    if (!out.drain(spec.outputLimit) || !err.drain(spec.outputLimit))
        outcome.outputLimited = true;
    const int status = ended.status;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

} // namespace tw::agent
