// The run keeper program ends what its run left from the run's list of
// processes, and signals no pid the list gives that is not a process's own.

#include "agent/RunKeeper.h"
#include "agent/RunKeepers.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::agent {
namespace run_keeper_test {

using namespace std::chrono_literals;

// The last number of the file at `path`; -1 for none.
pid_t LastNumberIn(const std::string& path)
{
    std::ifstream list(path);
    pid_t last = -1;
    for (std::string word; list >> word;)
        last = word.find_first_not_of("0123456789") == std::string::npos ? std::stoi(word) : last;
    return last;
}

// A keeper whose group list is a plain file: it lists 0, as the kernel does
// for a member outside the reader's PID namespace, a negative pid and a
// garbage word, both naming a process of the test, and the pid of what the
// run left. The keeper kills only that: a signal to pid 0 would end the
// keeper itself (its own process group) before it reports.
TEST(RunKeeperTest, SignalsOnlyTheListedPidsAboveZero)
{
    testsupport::ChildSpec sleeper;
    sleeper.arguments = { "/bin/sleep", "60" };
    testsupport::ChildProcess bystander;
    ASSERT_TRUE(bystander.start(sleeper));
    const std::string bystanderPid = std::to_string(bystander.pid());
    const testsupport::TempFolder folder("tw-keeper");
    const std::string list = folder.file("cgroup.procs");
    folder.write("cgroup.procs", "-" + bystanderPid + "\n" + bystanderPid + "x\n");
    // The keeper joins the "group" by writing "0" to it, which lands at the
    // end; the run then adds the pid of what it leaves.
    const int listFd = ::open(list.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    ASSERT_GE(listFd, 0);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);

    const std::string where = folder.path().string();
    std::vector<std::string> words { "/bin/sh", "-c", "sleep 60 & printf '\\n%s\\n' $! >> \"$1\"", "sh", list };
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = { path, nullptr };
    KeeperLaunch launch { &where, argv.data(), envp, quiet, quiet, report[1], listFd };
    const pid_t keeper = StartKeeper(RunKeepers(RunStart::ThroughKeeper).Keeper(), launch);
    ::close(report[1]);
    ::close(listFd);
    ::close(quiet);
    ASSERT_GT(keeper, 0);

    KeeperReport got;
    const ssize_t read = ::read(report[0], &got, sizeof got);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(keeper, &status, 0), keeper);
    const pid_t left = LastNumberIn(list);
    const bool leftEnded = left > 0 && testsupport::waitForEnd(left, 5s);
    if (left > 0 && !leftEnded)
        ::kill(left, SIGKILL);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "keeper status " << status;
    EXPECT_EQ(read, static_cast<ssize_t>(sizeof got));
    EXPECT_EQ(got.spawnError, 0);
    EXPECT_TRUE(leftEnded) << "what the run left, pid " << left;
    EXPECT_FALSE(testsupport::waitForEnd(bystander.pid(), 200ms)) << "the test's own process was signalled";
}

} // namespace run_keeper_test
} // namespace tw::agent
