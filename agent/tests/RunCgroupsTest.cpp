// The agent's run groups: an empty group serves the next run, one with a
// process left ends it and goes, the kept groups go with the agent, the
// guard ends what is left when the agent dies, and groups are made under a
// mount point whose path holds a blank or a control character.

#include "agent/RunCgroup.h"
#include "agent/RunKeepers.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tw::agent {
namespace run_cgroups_test {

// The group's folder, through the cgroup.procs it keeps open.
std::string FolderOf(const RunCgroup& group)
{
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(group.ProcsFd())).parent_path().string();
}

// A child of the test that moves itself into the group and waits there.
pid_t ProcessIn(const RunCgroup& group)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const bool joined = ::write(group.ProcsFd(), "0", 1) == 1;
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &joined, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    bool joined = false;
    const bool told = ::read(ready[0], &joined, 1) == 1;
    ::close(ready[0]);
    if (child > 0 && !(told && joined)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

class RunCgroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RunCgroup::Create())
            GTEST_SKIP() << "the agent cannot make a control group here";
    }
};

TEST_F(RunCgroupsTest, AGroupItsRunLeftEmptyServesTheNextRun)
{
    RunCgroups groups;
    std::optional<RunCgroup> first = groups.Take();
    ASSERT_TRUE(first);
    const std::string folder = FolderOf(*first);
    EXPECT_TRUE(first->Empty());
    groups.Give(std::move(*first));

    std::optional<RunCgroup> again = groups.Take();
    ASSERT_TRUE(again);
    EXPECT_EQ(FolderOf(*again), folder);
    // A second run at the same time gets a group of its own.
    std::optional<RunCgroup> other = groups.Take();
    ASSERT_TRUE(other);
    EXPECT_NE(FolderOf(*other), folder);
}

TEST_F(RunCgroupsTest, AGroupWithAProcessLeftEndsItAndGoes)
{
    RunCgroups groups;
    std::optional<RunCgroup> group = groups.Take();
    ASSERT_TRUE(group);
    const std::string folder = FolderOf(*group);
    const pid_t left = ProcessIn(*group);
    ASSERT_GT(left, 0);
    EXPECT_FALSE(group->Empty());

    groups.Give(std::move(*group));
    int status = 0;
    ASSERT_EQ(::waitpid(left, &status, 0), left);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::optional<RunCgroup> next = groups.Take();
    ASSERT_TRUE(next);
    EXPECT_NE(FolderOf(*next), folder);
}

TEST_F(RunCgroupsTest, TheKeptGroupsGoWithTheAgent)
{
    std::vector<std::string> folders;
    {
        RunCgroups groups;
        std::vector<RunCgroup> taken;
        for (std::size_t i = 0; i < RunCgroups::kKept + 2; ++i) {
            std::optional<RunCgroup> group = groups.Take();
            ASSERT_TRUE(group);
            folders.push_back(FolderOf(*group));
            taken.push_back(std::move(*group));
        }
        for (RunCgroup& group : taken)
            groups.Give(std::move(group));
        // Past the number kept, a group goes at once.
        EXPECT_FALSE(std::filesystem::exists(folders.back()));
        EXPECT_TRUE(std::filesystem::exists(folders.front()));
    }
    for (const std::string& folder : folders)
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

// cgroup v2 mounted where the path holds a blank, which mountinfo gives as
// "\\040", or a tab ("\\011"), or a form feed or carriage return, which it
// gives as they are: the agent still makes its run groups there. In a mount
// namespace of a child of the test, so that the machine's mounts stay as
// they are.
TEST_F(RunCgroupsTest, AGroupIsMadeUnderAMountPointWithBlanksOrControlCharacters)
{
    for (const std::string name : { "run groups", "run\tgroups", "run\fgroups", "run\rgroups", "run\f\r\t groups" }) {
        const testsupport::TempFolder temp;
        const std::string point = temp.makeFolder(name);
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(2);
            for (std::string mounted = RunCgroup::ParentFolder(); !mounted.empty(); mounted = RunCgroup::ParentFolder())
                if (::umount2(mounted.c_str(), MNT_DETACH) != 0)
                    ::_exit(2); // the agent's group is below the mount's root
            if (::mount("none", point.c_str(), "cgroup2", 0, nullptr) != 0)
                ::_exit(2);
            // The group goes before the child ends: _exit runs no destructor.
            const bool made = [&point] {
                const std::optional<RunCgroup> group = RunCgroup::Create();
                return group && FolderOf(*group).starts_with(point + "/");
            }();
            ::_exit(made ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "the test cannot mount cgroup v2 in a namespace of its own here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
    }
}

// An agent killed with a process left in one of its run groups: the guard
// kills the process, also in a session of its own and outliving its parent,
// and removes the agent's folder with its groups.
TEST_F(RunCgroupsTest, TheGuardEndsWhatIsLeftWhenTheAgentDies)
{
    const std::string guard = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kGuardProgram).string();
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    // The agent: its groups, a process left in one, then SIGKILL.
    const pid_t agent = ::fork();
    if (agent == 0) {
        RunCgroups groups(guard);
        std::optional<RunCgroup> group = groups.Take();
        const pid_t left = group && groups.Guarded() ? ::fork() : -1;
        if (left == 0) {
            // A program, as a run's are: the agent's descriptors close.
            ::setsid();
            [[maybe_unused]] const bool joined = ::write(group->ProcsFd(), "0", 1) == 1;
            ::execl("/bin/sleep", "sleep", "600", nullptr);
            ::_exit(127);
        }
        // Once it is in the group, its pid and the folder for the test.
        while (left > 0 && group->Empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string report = std::to_string(left) + " " + groups.Folder();
        [[maybe_unused]] const ssize_t written = ::write(told[1], report.data(), report.size());
        ::close(told[1]);
        ::raise(SIGKILL);
    }
    ::close(told[1]);
    std::string report(512, '\0');
    const ssize_t got = ::read(told[0], report.data(), report.size());
    ::close(told[0]);
    ASSERT_GT(agent, 0);
    ASSERT_EQ(::waitpid(agent, nullptr, 0), agent);
    ASSERT_GT(got, 0);
    report.resize(static_cast<std::size_t>(got));
    const pid_t left = std::stoi(report);
    const std::string folder = report.substr(report.find(' ') + 1);
    ASSERT_GT(left, 0) << "no guarded group: " << report;

    const bool ended = testsupport::waitForEnd(left, std::chrono::seconds(20));
    EXPECT_TRUE(ended) << "the process left in the group still runs";
    if (!ended)
        ::kill(left, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::exists(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

} // namespace run_cgroups_test
} // namespace tw::agent
