// The agent's run groups: an empty group serves the next run, one with a
// process left ends it and goes, and the kept groups go with the agent.

#include "agent/RunCgroup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

} // namespace run_cgroups_test
} // namespace tw::agent
