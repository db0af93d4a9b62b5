#include "agent/ProcessRunner.h"

#include "agent/RunCgroup.h"
#include "agent/RunKeeper.h"
#include "agent/RunSpawn.h"
#include "common/text/StringUtilities.h"
#include "platform/posix/ProcessFd.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace tw::agent {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose read end the agent keeps; both ends close with the object.
struct OutputPipe {
    UniqueFd read;
    UniqueFd write;
    std::string* text = nullptr;
    // Set once the stream passed the bound: nothing more is kept, though the
    // cut may have left the text a few bytes short of it.
    bool full = false;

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
            if (full)
                return false;
            const std::size_t room = limit - text->size();
            if (static_cast<std::size_t>(got) > room) {
                // The byte past the bound shows whether the cut parts a
                // character; one cut in half is left out whole.
                text->append(chunk, room + 1);
                text->resize(text::cutUtf8(*text, limit).size());
                full = true;
                return false;
            }
            text->append(chunk, static_cast<std::size_t>(got));
        }
        return true;
    }

    // The write end above the standard streams, where a program's start
    // copies it onto one of them.
    bool writeAboveStandardStreams()
    {
        if (write.get() > 2)
            return true;
        write.reset(::fcntl(write.get(), F_DUPFD_CLOEXEC, 3));
        return write.isValid();
    }
};

// Reads the run's output while its program or its keeper (`child`, polled
// through `pidfd`, else looked at every 50 ms) runs, and calls `end` once
// the run outlives its time limit, passes the output bound, the stop event
// is set or the peer has closed the connection. Returns the child's wait
// status once it has exited.
int watch(const ProcessSpec& spec, const SyncEvent& stop, OutputPipe& out, OutputPipe& err, pid_t child, int pidfd,
    const std::function<void()>& end, ProcessOutcome& outcome)
{
    const auto deadline = Clock::now() + spec.timeLimit;
    int status = 0;
    for (;;) {
        // Only the peer's close is watched on its connection: what it sends
        // meanwhile waits there for the next request.
        pollfd waits[5] = { { out.read.get(), POLLIN, 0 }, { err.read.get(), POLLIN, 0 },
            { outcome.stopped ? -1 : stop.fd(), POLLIN, 0 }, { outcome.abandoned ? -1 : spec.peer, POLLRDHUP, 0 },
            { pidfd, POLLIN, 0 } };
        const bool ended = outcome.timedOut || outcome.stopped || outcome.abandoned || outcome.outputLimited;
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (ended || pidfd < 0)
            left = std::min<long long>(left, 50);
        const int timeout = static_cast<int>(std::max<long long>(ended ? 50 : 0, left));
        if (::poll(waits, 5, timeout) < 0 && errno != EINTR)
            break;
        if (!out.drain(spec.outputLimit) || !err.drain(spec.outputLimit)) {
            outcome.outputLimited = true;
            end();
        }
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        if (waits[2].revents != 0 && !outcome.stopped) {
            outcome.stopped = true;
            end();
        } else if (waits[3].revents != 0 && !outcome.abandoned && !outcome.stopped) {
            // The agent's own stop shuts its connections down after it sets
            // the stop event: that close is not the console's.
            outcome.abandoned = true;
            end();
        } else if (Clock::now() >= deadline && !outcome.timedOut) {
            outcome.timedOut = true;
            end();
        }
    }
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

// The outcome of a program that ran and ended with `status`, with what it
// wrote before it ended, which is still in the pipes.
void takeEnd(const ProcessSpec& spec, int status, OutputPipe& out, OutputPipe& err, ProcessOutcome& outcome)
{
    outcome.started = true;
    if (!out.drain(spec.outputLimit) || !err.drain(spec.outputLimit))
        outcome.outputLimited = true;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
}

// The run with its program started straight into its group (RunSpawn.h);
// false, with nothing started, when the kernel refused, so that a keeper
// starts it instead.
bool runDirect(const ProcessSpec& spec, const SyncEvent& stop, RunKeepers& keepers, OutputPipe& out, OutputPipe& err,
    RunCgroup& group, ProcessOutcome& outcome)
{
    if (!out.writeAboveStandardStreams() || !err.writeAboveStandardStreams()) {
        outcome.startError = std::strerror(errno);
        return true;
    }
    const std::vector<char*> argv = SpawnPointers(spec.arguments);
    const std::vector<char*> envp = SpawnPointers(spec.environment);
    DirectLaunch launch { &spec.folder, argv.data(), envp.data() };
    launch.output = out.write.get();
    launch.errors = err.write.get();
    launch.group = group.FolderFd();
    const DirectStart started = keepers.StartDirect(launch);
    if (started.refused) {
        keepers.DirectRefused();
        return false;
    }
    out.write.reset();
    err.write.reset();
    if (started.pid < 0) {
        outcome.startError = std::strerror(started.error);
        return true;
    }
    const int status = watch(
        spec, stop, out, err, started.pid, started.pidfd.get(), [&group] { group.SendKill(); }, outcome);
    keepers.Ended(started.pid);
    takeEnd(spec, status, out, err, outcome);
    return true;
}

// Starts the run's keeper (RunKeeper.h), which starts the program.
int spawnKeeper(const ProcessSpec& spec, RunKeepers& keepers, OutputPipe& out, OutputPipe& err, int report, int cgroup,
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

// The run through its keeper, in its group where it has one; the group goes
// back to the agent's groups once the keeper has been waited for.
void runThroughKeeper(const ProcessSpec& spec, const SyncEvent& stop, RunKeepers& keepers, OutputPipe& out,
    OutputPipe& err, std::optional<RunCgroup>& group, ProcessOutcome& outcome)
{
    int reportFds[2];
    if (::pipe2(reportFds, O_CLOEXEC) != 0) {
        outcome.startError = std::strerror(errno);
        return;
    }
    const UniqueFd report(reportFds[0]);
    UniqueFd reportWrite(reportFds[1]);
    // Without a group, what outlives the keeper comes to the agent.
    if (!group)
        RunKeepers::AdoptOrphans();
    pid_t keeper = -1;
    const int spawned = spawnKeeper(spec, keepers, out, err, reportWrite.get(), group ? group->ProcsFd() : -1, keeper);
    out.write.reset();
    err.write.reset();
    reportWrite.reset();
    if (spawned != 0) {
        outcome.startError = keeperFailure(keepers, "could not be started: " + std::string(std::strerror(spawned)));
        return;
    }

    // A pidfd makes the keeper's exit pollable; without one the wait looks every 50 ms.
    const UniqueFd pidfd = openProcessFd(keeper);
    const int keeperStatus = watch(
        spec, stop, out, err, keeper, pidfd.get(), [keeper] { ::kill(keeper, SIGTERM); }, outcome);
    keepers.Ended(keeper);
    const std::optional<KeeperReport> reported = readReport(report.get());
    // A keeper that reported left nothing; something is left only when the
    // keeper itself was killed. What the end of the group kills has come to
    // an agent that adopts its runs' orphans, and is reaped with the rest.
    if (group)
        keepers.Groups().Give(std::move(*group));
    if (!reported)
        keepers.EndLeftovers(keeper);
    group.reset();
    // A keeper killed before its report reads as a program ended by the
    // keeper's signal; one that exited without a report was no keeper.
    if (!reported && WIFEXITED(keeperStatus)) {
        outcome.startError = keeperFailure(
            keepers, "ended without a report (exit code " + std::to_string(WEXITSTATUS(keeperStatus)) + ")");
        return;
    }
    KeeperReport ended;
    if (reported)
        ended = *reported;
    else
        ended.status = WIFSIGNALED(keeperStatus) ? keeperStatus : SIGKILL;
    if (ended.spawnError != 0) {
        outcome.startError = std::strerror(ended.spawnError);
        return;
    }
    takeEnd(spec, ended.status, out, err, outcome);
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
    std::optional<RunCgroup> group = keepers.Groups().Take();
    if (keepers.StartsDirectly()) {
        // Such an agent starts no run without the group that ends it.
        if (!group) {
            outcome.startError = "The run's control group could not be made: " + std::string(std::strerror(errno));
            return outcome;
        }
        if (runDirect(spec, stop, keepers, out, err, *group, outcome)) {
            // Nothing of the run outlives it: what it left in its group ends here.
            keepers.Groups().Give(std::move(*group));
            return outcome;
        }
    }
    runThroughKeeper(spec, stop, keepers, out, err, group, outcome);
    return outcome;
}

} // namespace tw::agent
