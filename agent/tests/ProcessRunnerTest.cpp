// Script runs on their own: the bounds and what a run inherits.

#include "agent/ProcessRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace tw::agent {
namespace process_runner_test {

ProcessSpec Shell(const std::string& command)
{
    ProcessSpec spec;
    spec.arguments = { "/bin/sh", "-c", command };
    spec.environment = { "PATH=/usr/bin:/bin", "ONLY=this" };
    spec.folder = "/";
    return spec;
}

TEST(ProcessRunnerTest, OutputErrorsAndExitCodeComeBack)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers;
    const ProcessOutcome outcome = RunProcess(Shell("echo out; echo err >&2; exit 4"), stop, keepers);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.output, "out\n");
    EXPECT_EQ(outcome.errors, "err\n");
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_FALSE(outcome.timedOut || outcome.outputLimited || outcome.stopped);
}

TEST(ProcessRunnerTest, ARunInheritsOnlyItsEnvironmentAndStandardStreams)
{
    const int leaked = ::open("/dev/null", O_RDONLY); // without O_CLOEXEC
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers;
    const ProcessOutcome outcome = RunProcess(
        Shell("env | sort; ls /proc/self/fd | sort -n | tr '\\n' ' '; read line; echo \"read $?\""), stop, keepers);
    ::close(leaked);
    EXPECT_NE(outcome.output.find("ONLY=this\n"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("HOME="), std::string::npos);
    EXPECT_NE(outcome.output.find("\n0 1 2 3 read 1\n"), std::string::npos)
        << "3 is ls's own listing: " << outcome.output;
}

TEST(ProcessRunnerTest, OutputPastTheBoundStopsTheRun)
{
    ProcessSpec spec = Shell("yes");
    spec.outputLimit = 100'000;
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers;
    const ProcessOutcome outcome = RunProcess(spec, stop, keepers);
    EXPECT_TRUE(outcome.outputLimited);
    EXPECT_EQ(outcome.output.size(), 100'000u);
    EXPECT_EQ(outcome.signal, SIGKILL);
}

TEST(ProcessRunnerTest, TheStopEventEndsARunAndItsChildren)
{
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.set();
    });
    const ProcessOutcome outcome = RunProcess(Shell("sleep 60 & sleep 60; echo never"), stop, keepers);
    stopper.join();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.output, "");
}

TEST(ProcessRunnerTest, AProgramThatCannotStartSaysWhy)
{
    ProcessSpec spec;
    spec.arguments = { "/no/such/program" };
    spec.folder = "/";
    SyncEvent stop { SyncEvent::Reset::Manual };
    RunKeepers keepers;
    const ProcessOutcome outcome = RunProcess(spec, stop, keepers);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.startError, "No such file or directory");
}

} // namespace process_runner_test
} // namespace tw::agent
