#include "testing/ChildProcess.h"

#include "testing/Loopback.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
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

TEST(ChildProcessTest, RunsTheProgramWithItsArgumentsEnvironmentFolderAndFiles)
{
    const TempFolder folder;
    folder.Write("input.txt", "from the file\n");
    ChildSpec spec = shell("read line; printf '%s|%s|%s|%s\\n' \"$line\" \"$1\" \"$GREETING\" \"$(pwd)\"");
    spec.arguments.push_back("name");
    spec.arguments.push_back("one word with $blanks");
    spec.environment = std::vector<std::string> { "GREETING=hello", "PATH=/usr/bin:/bin" };
    spec.workingFolder = folder.Path().string();
    spec.inputFile = folder.File("input.txt");
    spec.outputFile = folder.File("output.txt");
    ChildProcess child;
    ASSERT_TRUE(child.Start(spec));
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(folder.Read("output.txt"), "from the file|one word with $blanks|hello|" + folder.Path().string() + "\n");
    EXPECT_FALSE(child.IsRunning());
}

TEST(ChildProcessTest, ReportsTheExitCodeAndAnEndBySignal)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start(shell("exit 3")));
    EXPECT_EQ(child.Wait(), 3);
    ASSERT_TRUE(child.Start(shell("kill -KILL $$")));
    EXPECT_EQ(child.Wait(), -1);
}

TEST(ChildProcessTest, AProgramThatCannotBeExecutedIsNotStarted)
{
    ChildProcess child;
    ChildSpec spec;
    spec.arguments = { "/nonexistent/program" };
    EXPECT_FALSE(child.Start(spec));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.Stop(), -1);
}

TEST(ChildProcessTest, StopEndsAProgramThatIgnoresSigtermAndItsWholeGroup)
{
    const TempFolder folder;
    ChildProcess child;
    ASSERT_TRUE(child.Start(shell("trap '' TERM; sleep 600 & echo $! > " + folder.File("pid") + "; wait")));
    while (folder.Read("pid").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t grandchild = std::stoi(folder.Read("pid"));
    EXPECT_EQ(::getpgid(grandchild), child.Pid());
    EXPECT_EQ(child.Stop(SIGTERM, std::chrono::milliseconds(200)), -1);
    EXPECT_FALSE(child.IsRunning());
    for (int i = 0; i < 500 && isAlive(grandchild); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(isAlive(grandchild));
}

TEST(ChildProcessTest, StartingAgainStopsTheRunningChildFirst)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start(shell("exec sleep 600")));
    const pid_t first = child.Pid();
    ASSERT_TRUE(child.Start(shell("exit 0")));
    EXPECT_NE(child.Pid(), first);
    EXPECT_FALSE(isAlive(first));
    EXPECT_EQ(child.Wait(), 0);
}

TEST(ChildProcessTest, DestroyingTheObjectStopsTheChild)
{
    pid_t pid = -1;
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start(shell("exec sleep 600")));
        pid = child.Pid();
    }
    EXPECT_FALSE(isAlive(pid));
}

TEST(ChildProcessTest, TheChildIsKilledWhenTheThreadThatStartedItEnds)
{
    ChildProcess child;
    std::thread([&child] { ASSERT_TRUE(child.Start(shell("exec sleep 60"))); }).join();
    // Killed by the death signal at once; a normal end only after a minute.
    EXPECT_EQ(child.Wait(), -1);
}

TEST(ChildProcessTest, WaitForPortSeesAListenerAndAChildThatEnded)
{
    const ListeningSocket listener = ListenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    ChildProcess child;
    ASSERT_TRUE(child.Start(shell("exec sleep 600")));
    EXPECT_TRUE(child.WaitForPort(listener.port, std::chrono::seconds(5)));
    EXPECT_FALSE(child.WaitForPort(FreeLoopbackPort(), std::chrono::milliseconds(100)));
    EXPECT_TRUE(child.IsRunning());

    ASSERT_TRUE(child.Start(shell("exit 0")));
    EXPECT_FALSE(child.WaitForPort(FreeLoopbackPort(), std::chrono::seconds(20)));
}

} // namespace child_process_test
} // namespace tw::testsupport
