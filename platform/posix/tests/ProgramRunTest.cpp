/*
 * Runs small commands through runProgram() and checks how their end is told apart: a failed start
 * in spawnError, an exit in exitCode, a signal in signal. Both output streams are collected
 * separately, and succeeded() must be false for every end but a clean one.
 */
#include "platform/posix/ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tw {
namespace program_run_test {

TEST(ProgramRunTest, CollectsOutputErrorsAndExitCode)
{
    const ProgramRun run = runProgram({ "/bin/sh", "-c", "echo out; echo err >&2; exit 3" });
    EXPECT_EQ(run.spawnError, 0);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "out\n");
    EXPECT_EQ(run.errors, "err\n");
    EXPECT_FALSE(run.succeeded());
}

TEST(ProgramRunTest, MoreErrorTextThanAPipeHoldsWrittenFirstIsCollectedWhole)
{
    // A pipe holds 64 KiB by default on Linux. A collector that read the output to its end before
    // the errors would wait for ever, as the child blocks on its error text with its output still
    // open.
    const ProgramRun run = runProgram({ "/bin/sh", "-c",
        "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o; exit 4" });
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.errors, std::string(300000, 'e'));
    EXPECT_EQ(run.output, std::string(300000, 'o'));
}

TEST(ProgramRunTest, ArgumentsPassAsTheyAre)
{
    // No shell expands the arguments. printf repeats its format for each one, which gives three
    // parts ending in "|".
    const ProgramRun run = runProgram({ "printf", "%s|", "a b", "$HOME", ";ls" });
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.output, "a b|$HOME|;ls|");
}

TEST(ProgramRunTest, AMissingProgramDoesNotStart)
{
    const ProgramRun run = runProgram({ "/nonexistent/program" });
    EXPECT_NE(run.spawnError, 0);
    EXPECT_FALSE(run.succeeded());
}

TEST(ProgramRunTest, AProgramEndedByASignalGivesTheSignal)
{
    const ProgramRun run = runProgram({ "/bin/sh", "-c", "kill -TERM $$" });
    EXPECT_EQ(run.spawnError, 0);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(run.signal, SIGTERM);
    EXPECT_FALSE(run.succeeded());
}

// With SIGCHLD ignored the system reaps the program itself and its exit
// code is lost: a program that failed must not read as one that succeeded.
TEST(ProgramRunTest, AnEndLostToAnIgnoredSigchldIsNoSuccess)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous { };
    // The disposition belongs to the whole process, so it is put back right after the run, before
    // the checks.
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    const ProgramRun run = runProgram({ "/bin/sh", "-c", "echo out; exit 1" });
    ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(run.spawnError, 0);
    EXPECT_EQ(run.output, "out\n");
    EXPECT_FALSE(run.succeeded());
}

} // namespace program_run_test
} // namespace tw
