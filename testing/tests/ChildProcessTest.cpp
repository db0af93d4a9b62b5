#include "testing/ChildProcess.h"

#include "platform/posix/UniqueFd.h"
#include "testing/AccountSwitch.h"
#include "testing/HostProcesses.h"
#include "testing/Loopback.h"
#include "testing/OwnPortStart.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

namespace tw::testsupport {
namespace child_process_test {

bool isAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

ChildSpec shell(const std::string& script)
{
    ChildSpec spec;
    spec.arguments = { "/bin/sh", "-c", script };
    return spec;
}

// A perl listening on 127.0.0.1:`port` until killed; it dies when the port is taken.
std::string perlListener(std::uint16_t port)
{
    return "perl -MIO::Socket::INET -e 'my $s = IO::Socket::INET->new(LocalAddr => \"127.0.0.1\", LocalPort => "
        + std::to_string(port) + ", Listen => 1) or die; sleep 600'";
}

TEST(ChildProcessTest, RunsTheProgramWithItsArgumentsEnvironmentFolderAndFiles)
{
    const TempFolder folder;
    folder.write("input.txt", "from the file\n");
    ChildSpec spec = shell("read line; printf '%s|%s|%s|%s\\n' \"$line\" \"$1\" \"$GREETING\" \"$(pwd)\"");
    spec.arguments.push_back("name");
    spec.arguments.push_back("one word with $blanks");
    spec.environment = std::vector<std::string> { "GREETING=hello", "PATH=/usr/bin:/bin" };
    spec.workingFolder = folder.path().string();
    spec.inputFile = folder.file("input.txt");
    spec.outputFile = folder.file("output.txt");
    ChildProcess child;
    ASSERT_TRUE(child.start(spec));
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(folder.read("output.txt"), "from the file|one word with $blanks|hello|" + folder.path().string() + "\n");
    EXPECT_FALSE(child.isRunning());
}

TEST(ChildProcessTest, ReportsTheExitCodeAndAnEndBySignal)
{
    ChildProcess child;
    ASSERT_TRUE(child.start(shell("exit 3")));
    EXPECT_EQ(child.wait(), 3);
    ASSERT_TRUE(child.start(shell("kill -KILL $$")));
    EXPECT_EQ(child.wait(), -1);
}

// A test program started in the background of a shell, or under nohup,
// ignores SIGINT, SIGQUIT or SIGHUP, and blocks what its runner blocked: the
// programs it starts begin with every signal at its default and none
// blocked, so that a test's Ctrl+C reaches a script's trap.
TEST(ChildProcessTest, TheChildStartsWithEverySignalAtItsDefaultAndNoneBlocked)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous { };
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &previous), 0);
    sigset_t blocked;
    sigset_t before;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    const TempFolder folder;
    ChildSpec spec = shell("grep -E '^Sig(Ign|Blk)' /proc/self/status");
    spec.outputFile = folder.file("output.txt");
    ChildProcess child;
    const bool started = child.start(spec);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(folder.read("output.txt"), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(ChildProcessTest, AProgramThatCannotBeExecutedIsNotStarted)
{
    ChildProcess child;
    ChildSpec spec;
    spec.arguments = { "/nonexistent/program" };
    EXPECT_FALSE(child.start(spec));
    EXPECT_FALSE(child.isRunning());
    EXPECT_EQ(child.stop(), -1);
}

TEST(ChildProcessTest, StopEndsAProgramThatIgnoresSigtermAndItsWholeGroup)
{
    const TempFolder folder;
    ChildProcess child;
    ASSERT_TRUE(child.start(shell("trap '' TERM; sleep 600 & echo $! > " + folder.file("pid") + "; wait")));
    while (folder.read("pid").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t grandchild = std::stoi(folder.read("pid"));
    EXPECT_EQ(::getpgid(grandchild), child.pid());
    EXPECT_EQ(child.stop(SIGTERM, std::chrono::milliseconds(200)), -1);
    EXPECT_FALSE(child.isRunning());
    for (int i = 0; i < 500 && isAlive(grandchild); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(isAlive(grandchild));
}

TEST(ChildProcessTest, StartingAgainStopsTheRunningChildFirst)
{
    ChildProcess child;
    ASSERT_TRUE(child.start(shell("exec sleep 600")));
    const pid_t first = child.pid();
    ASSERT_TRUE(child.start(shell("exit 0")));
    EXPECT_NE(child.pid(), first);
    EXPECT_FALSE(isAlive(first));
    EXPECT_EQ(child.wait(), 0);
}

TEST(ChildProcessTest, DestroyingTheObjectStopsTheChild)
{
    pid_t pid = -1;
    {
        ChildProcess child;
        ASSERT_TRUE(child.start(shell("exec sleep 600")));
        pid = child.pid();
    }
    EXPECT_FALSE(isAlive(pid));
}

TEST(ChildProcessTest, TheChildIsKilledWhenTheThreadThatStartedItEnds)
{
    ChildProcess child;
    std::thread([&child] { ASSERT_TRUE(child.start(shell("exec sleep 60"))); }).join();
    // Killed by the death signal at once; a normal end only after a minute.
    EXPECT_EQ(child.wait(), -1);
}

TEST(ChildProcessTest, WaitForOwnPortSeesNoOtherListenerAndNoChildThatEnded)
{
    const ListeningSocket listener = listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    ChildProcess child;
    ASSERT_TRUE(child.start(shell("exec sleep 600")));
    EXPECT_FALSE(child.waitForOwnPort(listener.port, std::chrono::milliseconds(300)))
        << "the listener answers, but it is not the child's";
    EXPECT_FALSE(child.waitForOwnPort(freeLoopbackPort(), std::chrono::milliseconds(100)));
    EXPECT_TRUE(child.isRunning());

    ASSERT_TRUE(child.start(shell("exit 0")));
    EXPECT_FALSE(child.waitForOwnPort(freeLoopbackPort(), std::chrono::seconds(20)));
}

TEST(ChildProcessTest, WaitForOwnPortSeesTheChildsOwnListener)
{
    const std::uint16_t port = freeLoopbackPort();
    ChildProcess child;
    ASSERT_TRUE(child.start(shell("exec " + perlListener(port))));
    EXPECT_TRUE(child.waitForOwnPort(port));
}

TEST(ChildProcessTest, WaitForOwnPortSeesAListenerOfAProcessTheChildStarted)
{
    // The shell waits while a process it started, in its group, listens.
    const std::uint16_t port = freeLoopbackPort();
    ChildProcess child;
    ASSERT_TRUE(child.start(shell(perlListener(port) + " & wait")));
    EXPECT_TRUE(child.waitForOwnPort(port));
}

TEST(OwnPortStartTest, AProgramListeningOnThePickedPortMovesTheServerToAFreshOne)
{
    // Another test's program took the picked port before the server bound it.
    const ListeningSocket other = listenLoopback();
    ASSERT_TRUE(other.socket.isValid());
    std::uint16_t port = other.port;
    int moves = 0;
    ChildProcess child;
    const std::uint16_t listening = startOnOwnPort(
        child, port, [&port] { return shell("exec " + perlListener(port)); },
        [&port, &moves] {
            ++moves;
            return port = freeLoopbackPort();
        });
    ASSERT_NE(listening, 0);
    EXPECT_NE(listening, other.port);
    EXPECT_EQ(listening, port);
    EXPECT_GE(moves, 1);
    EXPECT_TRUE(child.waitForOwnPort(listening, std::chrono::seconds(1)));
}

TEST(OwnPortStartTest, AProgramHoldingThePickedPortWithoutAnsweringMovesTheServerToAFreshOne)
{
    // Its queue is full: a connection attempt to it waits and never lands.
    const UnansweredListener other = listenUnanswered();
    ASSERT_TRUE(other.listener.socket.isValid());
    std::uint16_t port = other.listener.port;
    ChildProcess child;
    const std::uint16_t listening = startOnOwnPort(
        child, port, [&port] { return shell("exec " + perlListener(port)); },
        [&port] { return port = freeLoopbackPort(); });
    ASSERT_NE(listening, 0);
    EXPECT_NE(listening, other.listener.port);
    EXPECT_TRUE(child.waitForOwnPort(listening, std::chrono::seconds(1)));
}

// A program that fails to bind, as the servers report it, and ends.
ChildSpec portInUse(std::uint16_t port)
{
    return shell("echo 'Cannot listen on 127.0.0.1 port " + std::to_string(port) + ": " + std::strerror(EADDRINUSE)
        + "' >&2; exit 1");
}

TEST(OwnPortStartTest, AServerThatFoundItsPortInUseMovesToAFreshOneWhenTheHolderHasGone)
{
    // Another test's program held the port for a moment: when the server
    // has ended, the port is free again and only the server's output tells.
    const TempFolder folder;
    const std::uint16_t first = freeLoopbackPort();
    std::uint16_t port = first;
    ChildProcess child;
    const std::uint16_t listening = startOnOwnPort(
        child, port,
        [&] {
            ChildSpec spec = port == first ? portInUse(port) : shell("exec " + perlListener(port));
            spec.outputFile = folder.file("output.txt");
            return spec;
        },
        [&port] { return port = freeLoopbackPort(); });
    ASSERT_NE(listening, 0);
    EXPECT_NE(listening, first);
    EXPECT_TRUE(child.waitForOwnPort(listening, std::chrono::seconds(1)));
}

TEST(OwnPortStartTest, WhatAnEarlierStartWroteDoesNotMoveALaterOne)
{
    // The output file is appended to: the second start's failure is its own.
    const TempFolder folder;
    const std::uint16_t first = freeLoopbackPort();
    std::uint16_t port = first;
    int moves = 0;
    ChildProcess child;
    const std::uint16_t listening = startOnOwnPort(
        child, port,
        [&] {
            ChildSpec spec = port == first ? portInUse(port) : shell("exit 3");
            spec.outputFile = folder.file("output.txt");
            return spec;
        },
        [&] {
            ++moves;
            return port = freeLoopbackPort();
        });
    EXPECT_EQ(listening, 0);
    EXPECT_EQ(moves, 1);
}

TEST(OwnPortStartTest, AServerThatEndsOnAFreePortIsNotStartedAgain)
{
    int moves = 0;
    ChildProcess child;
    const std::uint16_t listening = startOnOwnPort(
        child, freeLoopbackPort(), [] { return shell("exit 3"); },
        [&moves] {
            ++moves;
            return freeLoopbackPort();
        });
    EXPECT_EQ(listening, 0);
    EXPECT_EQ(moves, 0) << "a server that fails by itself gets no second start";
    EXPECT_FALSE(child.isRunning());
}

// A program a root test runs as another account (through setpriv) starts
// with its standard descriptors alone: a file of root's that the test
// holds open, and whatever the test's own runner left it (ctest's log),
// stay out of that account's reach.
TEST(ChildProcessTest, AProgramRunAsAnotherAccountHoldsNoneOfTheTestsFiles)
{
    constexpr uid_t kNobody = 65534;
    const TempFolder own;
    own.write("secret.txt", "root's own\n");
    ASSERT_EQ(::chmod(own.file("secret.txt").c_str(), 0600), 0);
    // Opened as a test opens a file with fopen or an ofstream: inherited by exec.
    const UniqueFd held(::open(own.file("secret.txt").c_str(), O_RDONLY));
    ASSERT_TRUE(held.isValid()) << std::strerror(errno);
    const TempFolder account;
    ChildSpec spec;
    spec.arguments = accountLauncher(account.path().string(), kNobody, kNobody);
    if (spec.arguments.empty())
        GTEST_SKIP() << "the test cannot run a program as uid 65534: it needs root and /usr/bin/setpriv";
    const std::string fd = std::to_string(held.get());
    spec.arguments.insert(
        spec.arguments.end(), { "/bin/sh", "-c", "id -u; ls /proc/$$/fd; { cat <&" + fd + "; } 2>/dev/null; true" });
    spec.outputFile = account.file("output.txt");
    ChildProcess child;
    ASSERT_TRUE(child.start(spec));
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(account.read("output.txt"), "65534\n0\n1\n2\n");
}

// A program run as another account still ends with the thread that started
// it, as a test killed outright ends: the account's switch, which clears
// the parent-death signal, comes before the signal is set.
TEST(ChildProcessTest, AProgramRunAsAnotherAccountEndsWithTheThreadThatStartedIt)
{
    constexpr uid_t kNobody = 65534;
    const TempFolder account;
    if (!handFolderTo(account.path().string(), kNobody, kNobody))
        GTEST_SKIP() << "the test cannot run a program as uid 65534: it needs root";
    ChildSpec spec = shell("sleep 600");
    spec.account = ChildAccount { kNobody, kNobody };
    ChildProcess child;
    std::thread([&child, &spec] { ASSERT_TRUE(child.start(spec)); }).join();
    ASSERT_TRUE(child.isRunning());
    EXPECT_TRUE(waitForEnd(child.pid(), std::chrono::seconds(10))) << "the program outlived the thread";
    EXPECT_EQ(child.stop(), -1); // ended by the signal
}

} // namespace child_process_test
} // namespace tw::testsupport
