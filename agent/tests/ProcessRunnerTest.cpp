// Script runs on their own: the bounds and what a run inherits.

#include "agent/ProcessRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

namespace tw::agent {
namespace process_runner_test {

// The same runs through either way of starting them (RunKeepers.h); where
// the agent cannot start a run straight into its group, both go through a
// keeper.
class ProcessRunnerTest : public ::testing::TestWithParam<RunStart> { };

ProcessSpec Shell(const std::string& command)
{
    ProcessSpec spec;
    spec.arguments = { "/bin/sh", "-c", command };
    spec.environment = { "PATH=/usr/bin:/bin", "ONLY=this" };
    spec.folder = "/";
    return spec;
}

TEST_P(ProcessRunnerTest, OutputErrorsAndExitCodeComeBack)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    const ProcessOutcome outcome = RunProcess(Shell("echo out; echo err >&2; exit 4"), stop, keepers);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.output, "out\n");
    EXPECT_EQ(outcome.errors, "err\n");
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_FALSE(outcome.timedOut || outcome.outputLimited || outcome.stopped);
}

TEST_P(ProcessRunnerTest, ARunInheritsOnlyItsEnvironmentAndStandardStreams)
{
    const int leaked = ::open("/dev/null", O_RDONLY); // without O_CLOEXEC
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    const ProcessOutcome outcome = RunProcess(
        Shell("env | sort; ls /proc/self/fd | sort -n | tr '\\n' ' '; read line; echo \"read $?\""), stop, keepers);
    ::close(leaked);
    EXPECT_NE(outcome.output.find("ONLY=this\n"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("HOME="), std::string::npos);
    EXPECT_NE(outcome.output.find("\n0 1 2 3 read 1\n"), std::string::npos)
        << "3 is ls's own listing: " << outcome.output;
}

TEST_P(ProcessRunnerTest, OutputPastTheBoundStopsTheRun)
{
    ProcessSpec spec = Shell("yes");
    spec.outputLimit = 100'000;
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    const ProcessOutcome outcome = RunProcess(spec, stop, keepers);
    EXPECT_TRUE(outcome.outputLimited);
    EXPECT_EQ(outcome.output.size(), 100'000u);
    EXPECT_EQ(outcome.signal, SIGKILL);
}

// Where the bound falls inside "é", the output keeps the characters before
// it whole, where it would otherwise end in half of one. Output that is no
// UTF-8, a long run of continuation bytes, is cut at the bound itself: no
// character starts within reach of it.
TEST_P(ProcessRunnerTest, OutputCutAtTheBoundEndsWithAWholeCharacter)
{
    const std::tuple<const char*, std::size_t, std::string> cases[] = {
        { "printf 'abcd\\303\\251'; yes", 5, "abcd" },
        { "printf 'ab'; head -c 1000 /dev/zero | tr '\\000' '\\200'", 100, "ab" + std::string(98, '\x80') },
    };
    for (const auto& [command, limit, expected] : cases) {
        ProcessSpec spec = Shell(command);
        spec.outputLimit = limit;
        SyncEvent stop { SyncEvent::Reset::Manual };
        RunKeepers keepers(GetParam());
        const ProcessOutcome outcome = RunProcess(spec, stop, keepers);
        EXPECT_TRUE(outcome.outputLimited) << command;
        EXPECT_EQ(outcome.output, expected) << command;
    }
}

TEST_P(ProcessRunnerTest, TheStopEventEndsARunAndItsChildren)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.set();
    });
    const ProcessOutcome outcome = RunProcess(Shell("sleep 60 & sleep 60; echo never"), stop, keepers);
    stopper.join();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.output, "");
}

TEST_P(ProcessRunnerTest, AProgramThatCannotStartSaysWhy)
{
    struct Case {
        std::string program;
        std::string folder;
        std::string why;
    };
    const Case cases[] = {
        { "/no/such/program", "/", "No such file or directory" },
        { "/bin/sh", "/no/such/folder", "No such file or directory" },
        { "/dev/null", "/", "Permission denied" },
        { "/", "/", "Permission denied" },
    };
    for (const Case& startCase : cases) {
        ProcessSpec spec;
        spec.arguments = { startCase.program };
        spec.folder = startCase.folder;
        SyncEvent stop { SyncEvent::Reset::Manual };
        RunKeepers keepers(GetParam());
        const ProcessOutcome outcome = RunProcess(spec, stop, keepers);
        EXPECT_FALSE(outcome.started) << startCase.program << " in " << startCase.folder;
        EXPECT_EQ(outcome.startError, startCase.why) << startCase.program << " in " << startCase.folder;
    }
}

// Whatever the agent blocks or ignores, a run's program starts with no
// signal blocked and none ignored.
TEST_P(ProcessRunnerTest, ARunStartsWithNoSignalBlockedOrIgnored)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before { };
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &before), 0);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t mask;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &mask), 0);

    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    const ProcessOutcome outcome = RunProcess(Shell("grep -E '^Sig(Blk|Ign)' /proc/self/status"), stop, keepers);
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGUSR2, &before, nullptr);
    EXPECT_EQ(outcome.output, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

// A keeper program that is missing, or that ends without its report, is a
// start error naming the keeper: never a run that ran.
TEST(RunKeeperTest, AKeeperThatIsNoneIsAStartError)
{
    struct Case {
        std::string keeper;
        std::string why;
    };
    const Case cases[] = {
        { "/no/such/TarnwellRunKeeper", "could not be started: No such file or directory" },
        { "", "could not be started: No such file or directory" },
        { "/bin/true", "ended without a report (exit code 0)" },
        { "/bin/false", "ended without a report (exit code 1)" },
    };
    for (const Case& keeperCase : cases) {
        SyncEvent stop { SyncEvent::Reset::Manual };
        RunKeepers keepers(keeperCase.keeper, RunStart::ThroughKeeper);
        const ProcessOutcome outcome = RunProcess(Shell("echo ran"), stop, keepers);
        EXPECT_FALSE(outcome.started) << keeperCase.keeper;
        EXPECT_EQ(outcome.startError, "The run keeper " + keeperCase.keeper + " " + keeperCase.why);
        EXPECT_EQ(outcome.output, "") << keeperCase.keeper;
    }
}

// The keeper's descriptors sit at fixed positions; the agent's own may be
// anywhere, also at those positions, and still reach the right place.
TEST_P(ProcessRunnerTest, ARunStartsWhenTheAgentsLowDescriptorsAreFree)
{
    // Free 3 to 6 for the run (what sat there comes back after it), so that
    // its pipes and stop event take the keeper's positions.
    struct Saved {
        int copy = -1;
        int flags = 0;
    };
    Saved saved[4];
    for (int fd = 3; fd <= 6; ++fd) {
        saved[fd - 3] = { ::fcntl(fd, F_DUPFD_CLOEXEC, 100), ::fcntl(fd, F_GETFD) };
        ::close(fd);
    }
    ProcessOutcome outcome;
    {
        SyncEvent stop { SyncEvent::Reset::Manual };
        RunKeepers keepers(GetParam());
        outcome = RunProcess(Shell("echo out; echo err >&2; exit 3"), stop, keepers);
    }
    for (int fd = 3; fd <= 6; ++fd) {
        if (saved[fd - 3].copy >= 0) {
            ::dup2(saved[fd - 3].copy, fd);
            ::fcntl(fd, F_SETFD, saved[fd - 3].flags);
            ::close(saved[fd - 3].copy);
        }
    }
    ASSERT_TRUE(outcome.started) << outcome.startError;
    EXPECT_EQ(outcome.output, "out\n");
    EXPECT_EQ(outcome.errors, "err\n");
    EXPECT_EQ(outcome.exitCode, 3);
}

// A run's program belongs to the run's group where the agent may make one;
// started straight into it, its parent is the agent.
TEST_P(ProcessRunnerTest, AProgramStartsInItsRunsGroup)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    if (keepers.Groups().Folder().empty())
        GTEST_SKIP() << "the agent cannot make a control group here";
    const ProcessOutcome outcome = RunProcess(Shell("echo $PPID; grep '^0::' /proc/self/cgroup"), stop, keepers);
    ASSERT_TRUE(outcome.started) << outcome.startError;
    std::istringstream lines(outcome.output);
    std::string parent;
    std::string group;
    ASSERT_TRUE(std::getline(lines, parent) && std::getline(lines, group)) << outcome.output;
    EXPECT_EQ(parent == std::to_string(::getpid()), keepers.StartsDirectly()) << parent;
    const std::string folder = keepers.Groups().Folder();
    const std::string below = folder.substr(folder.rfind('/')) + "/tarnwell-run-";
    EXPECT_NE(group.find(below), std::string::npos) << group;
}

// A run's program leads a process group of its own, outside the runner's.
TEST_P(ProcessRunnerTest, ARunHasAProcessGroupOfItsOwn)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(GetParam());
    const ProcessOutcome outcome = RunProcess(Shell("cut -d' ' -f1,5 /proc/$$/stat"), stop, keepers);
    ASSERT_TRUE(outcome.started) << outcome.startError;
    pid_t shell = 0;
    pid_t group = 0;
    ASSERT_TRUE(std::istringstream(outcome.output) >> shell >> group) << outcome.output;
    EXPECT_EQ(group, shell);
    EXPECT_NE(group, ::getpgrp());
}

// Where the runner has a controlling terminal, a run cannot open it: the
// run has a session of its own then. The runner is a child given a
// pseudo-terminal as its own.
TEST_P(ProcessRunnerTest, ARunCannotReachTheRunnersTerminal)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string side = ::ptsname(terminal);
    int answer[2];
    ASSERT_EQ(::pipe2(answer, O_CLOEXEC), 0);
    const RunStart start = GetParam();
    const pid_t runner = ::fork();
    if (runner == 0) {
        // Opening the terminal in a new session makes it the session's.
        const int own = ::setsid() < 0 ? -1 : ::open(side.c_str(), O_RDWR);
        std::string said = own < 0 ? "no terminal" : "";
        if (own >= 0) {
            SyncEvent stop { SyncEvent::Reset::Manual };
            RunKeepers keepers(start);
            const ProcessOutcome outcome = RunProcess(
                Shell("if true < /dev/tty 2>/dev/null; then echo reached; else echo none; fi"), stop, keepers);
            said = outcome.started ? outcome.output : outcome.startError;
        }
        const bool written = ::write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(answer[1]);
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = ::read(answer[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(got));
    ::close(answer[0]);
    int status = -1;
    ::waitpid(runner, &status, 0);
    ::close(terminal);
    EXPECT_EQ(said, "none\n");
    EXPECT_EQ(status, 0);
}

// An agent that starts its runs straight into their groups starts none
// without one: no group, nothing that would end what the run leaves.
TEST(DirectStartTest, ARunForWhichNoGroupCanBeMadeDoesNotStart)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(RunStart::DirectWherePossible);
    if (!keepers.StartsDirectly())
        GTEST_SKIP() << "the agent starts its runs through keepers here";
    {
        std::ofstream limit(keepers.Groups().Folder() + "/cgroup.max.descendants");
        limit << "0" << std::flush;
        ASSERT_TRUE(limit.good());
    }
    const ProcessOutcome outcome = RunProcess(Shell("echo ran"), stop, keepers);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.startError.rfind("The run's control group could not be made: ", 0), 0u) << outcome.startError;
    EXPECT_EQ(outcome.output, "");
}

// The children of this process that have ended and wait to be reaped.
std::vector<pid_t> zombieChildren()
{
    std::vector<pid_t> zombies;
    std::ifstream children("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    for (pid_t child; children >> child;) {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string text;
        std::getline(stat, text);
        const std::size_t end = text.rfind(')');
        if (end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'Z')
            zombies.push_back(child);
    }
    return zombies;
}

// The runner's child running the guard program of its run groups; 0 for none.
pid_t guardChild()
{
    std::ifstream children("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    for (pid_t child; children >> child;) {
        std::error_code error;
        const std::filesystem::path program
            = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
        if (!error && program.filename() == kGuardProgram)
            return child;
    }
    return 0;
}

// A run without a group that killed its keeper has what it left ended by
// the runner; the guard of the runner's groups, a child of the runner in a
// session of its own too, is no part of the run and goes on.
TEST(KeeperRunTest, TheLeftoversOfARunWithoutAGroupAreEndedButNotTheGuard)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(RunStart::ThroughKeeper);
    const pid_t guard = guardChild();
    if (guard == 0)
        GTEST_SKIP() << "the agent cannot make a control group here";
    const std::string limit = keepers.Groups().Folder() + "/cgroup.max.descendants";
    std::ofstream(limit) << "0" << std::flush;
    const ProcessOutcome killed = RunProcess(Shell("sleep 60 & kill -9 $PPID; sleep 60"), stop, keepers);
    std::ofstream(limit) << "max" << std::flush;
    EXPECT_TRUE(killed.started) << killed.startError;
    EXPECT_EQ(zombieChildren(), std::vector<pid_t> {});
    EXPECT_EQ(guardChild(), guard);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Once one run had no group, the runner adopts what the runs leave: a later
// run in a group that killed its keeper leaves no zombie with the runner
// when its group ends the rest.
TEST(KeeperRunTest, ARunInAGroupThatKilledItsKeeperLeavesNoZombieAfterARunWithoutAGroup)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers(RunStart::ThroughKeeper);
    if (keepers.Groups().Folder().empty())
        GTEST_SKIP() << "the agent cannot make a control group here";
    const std::string limit = keepers.Groups().Folder() + "/cgroup.max.descendants";
    std::ofstream(limit) << "0" << std::flush;
    const ProcessOutcome groupless = RunProcess(Shell("echo alone"), stop, keepers);
    std::ofstream(limit) << "max" << std::flush;
    ASSERT_EQ(groupless.output, "alone\n") << groupless.startError;

    const ProcessOutcome killed = RunProcess(Shell("sleep 60 & sleep 60 & kill -9 $PPID; sleep 60"), stop, keepers);
    EXPECT_TRUE(killed.started) << killed.startError;
    EXPECT_EQ(zombieChildren(), std::vector<pid_t> {});
    for (const pid_t zombie : zombieChildren())
        ::waitpid(zombie, nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, ProcessRunnerTest,
    ::testing::Values(RunStart::DirectWherePossible, RunStart::ThroughKeeper),
    [](const ::testing::TestParamInfo<RunStart>& info) {
        return info.param == RunStart::DirectWherePossible ? "DirectWherePossible" : "ThroughKeeper";
    });

} // namespace process_runner_test
} // namespace tw::agent
