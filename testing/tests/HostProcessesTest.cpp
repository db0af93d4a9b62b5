/*
 * Compares the process listing with real children, through hostProcesses() for the whole list and
 * hostProcess() for a single pid. One test starts a shell with a program in its background and
 * checks parents and group; the other follows an exiting child from zombie to reaped. Both poll,
 * because another process changes its state in its own time.
 */
#include "testing/HostProcesses.h"

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tw::testsupport {
namespace host_processes_test {

std::optional<HostProcess> listed(pid_t pid)
{
    const std::vector<HostProcess> processes = hostProcesses();
    // The entry is copied out, as the list ends with this call.
    const auto found = std::find_if(
        processes.begin(), processes.end(), [pid](const HostProcess& process) { return process.pid == pid; });
    return found == processes.end() ? std::nullopt : std::optional(*found);
}

TEST(HostProcessesTest, AChildAndWhatItStartedAreListedWithTheirParentsAndGroup)
{
    // A program name holding ") " reads as its own fields where the name is
    // not taken up to its last ')'.
    const TempFolder folder;
    const std::string program = folder.file("x) R 1 1 (");
    // The link gives sleep its odd name: the kernel takes the name from the path that was run. It
    // keeps 15 characters, and this name has 10.
    std::filesystem::create_symlink("/bin/sleep", program);
    ChildSpec spec;
    // The single quotes keep the shell from splitting the name at its blanks. The closing "wait"
    // keeps the shell alive; if it exited, the program would get another parent.
    spec.arguments = { "/bin/sh", "-c", "'" + program + "' 600 & echo $! > " + folder.file("pid") + "; wait" };
    ChildProcess child;
    ASSERT_TRUE(child.start(spec));
    while (folder.read("pid").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t grandchild = std::stoi(folder.read("pid"));
    // The shell wrote the number when it forked; the name is the program's once it runs.
    const auto name = [grandchild] {
        std::ifstream comm("/proc/" + std::to_string(grandchild) + "/comm");
        std::string line;
        std::getline(comm, line);
        return line;
    };
    for (int i = 0; i < 2000 && name() != "x) R 1 1 ("; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(name(), "x) R 1 1 (");

    const std::optional<HostProcess> started = listed(child.pid());
    ASSERT_TRUE(started);
    EXPECT_EQ(started->parent, ::getpid());
    // The child leads a group of its own, which the background program inherits from the shell.
    EXPECT_EQ(started->group, child.pid());
    const std::optional<HostProcess> itsChild = listed(grandchild);
    ASSERT_TRUE(itsChild);
    EXPECT_EQ(itsChild->parent, child.pid());
    EXPECT_EQ(itsChild->group, child.pid());
    EXPECT_NE(itsChild->state, 'Z');
}

TEST(HostProcessesTest, AnEndedChildIsAZombieUntilReapedAndThenGone)
{
    ChildSpec spec;
    spec.arguments = { "/bin/sh", "-c", "exit 0" };
    ChildProcess child;
    ASSERT_TRUE(child.start(spec));
    const pid_t pid = child.pid();
    std::optional<HostProcess> process = hostProcess(pid);
    // Waits at most 2000 times 10 ms, about 20 seconds. A process that is no longer found ends the
    // loop too, and the assertion below reports it.
    for (int i = 0; i < 2000 && process && process->state != 'Z'; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        process = hostProcess(pid);
    }
    ASSERT_TRUE(process);
    EXPECT_EQ(process->state, 'Z');
    // Until wait() reaps the child, its entry stays in the process table.
    EXPECT_EQ(child.wait(), 0);
    EXPECT_FALSE(hostProcess(pid));
    EXPECT_FALSE(listed(pid));
}

} // namespace host_processes_test
} // namespace tw::testsupport
