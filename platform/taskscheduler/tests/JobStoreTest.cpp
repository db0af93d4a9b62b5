#include "platform/taskscheduler/JobStore.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/winerror/WinErrorCodes.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"

namespace job_store_test {

using namespace tw::tasks;

Job makeJob(const std::string& name, const std::string& program, std::vector<std::string> params = {})
{
    Job job;
    job.name = name;
    job.appName = program;
    job.params = std::move(params);
    return job;
}

// Waits until the job no longer runs (its exit code collected); false after 20 s.
bool waitUntilEnded(const JobStore& store, const std::string& name)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        const auto status = store.JobStatus(name);
        if (!status || *status != kStatusRunning)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(JobStoreTest, JobsGoRoundTheirFiles)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path() / "jobs");
    EXPECT_TRUE(store.Names()->empty());
    Job job = makeJob("backup", "/bin/true", { "-a", "b c" });
    job.workDir = "/tmp";
    job.comment = "nightly";
    job.priority = 64;
    job.triggers = { "At 02:00 every day" };
    ASSERT_TRUE(store.Write(job).isOk());
    ASSERT_TRUE(store.Write(makeJob("plain", "/bin/true")).isOk());
    EXPECT_EQ(*store.Names(), (std::vector<std::string> { "backup", "plain" }));
    const auto read = store.Read("backup");
    ASSERT_TRUE(read.isOk());
    EXPECT_EQ(read->params, job.params);
    EXPECT_EQ(read->triggers, job.triggers);
    EXPECT_EQ(read->priority, 64);
    EXPECT_EQ(*store.JobStatus("backup"), kStatusReady);
    EXPECT_EQ(*store.JobStatus("plain"), kStatusNotScheduled);
    EXPECT_EQ(*store.ExitCode("plain"), 0u);
    ASSERT_TRUE(store.Delete("plain").isOk());
    EXPECT_EQ(store.Delete("plain").code(), 2);
    EXPECT_EQ(store.Read("plain").status().code(), 2);
}

TEST(JobStoreTest, NamesThatAreNoPlainFileNamesAreRefused)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    const std::string names[] = { "", "../escape", "a/b", ".hidden", std::string(512, 'n'), "a\nb" };
    for (const std::string& name : names) {
        EXPECT_EQ(store.Write(makeJob(name, "/bin/true")).code(), 123) << name;
        EXPECT_EQ(store.Read(name).status().code(), 123) << name;
    }
    EXPECT_EQ(store.Write(makeJob("job", "/bin/true", { "line\nend" })).code(), 87);
}

TEST(JobStoreTest, RunsRecordsExitCodesAndTerminates)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("exits", "/bin/sh", { "-c", "exit 3" })).isOk());
    ASSERT_TRUE(store.Run("exits").isOk());
    ASSERT_TRUE(waitUntilEnded(store, "exits"));
    EXPECT_EQ(*store.ExitCode("exits"), 3u);

    ASSERT_TRUE(store.Write(makeJob("sleeps", "/bin/sleep", { "30" })).isOk());
    EXPECT_EQ(store.Terminate("sleeps").code(), static_cast<int>(kTaskNotRunning));
    ASSERT_TRUE(store.Run("sleeps").isOk());
    EXPECT_EQ(*store.JobStatus("sleeps"), kStatusRunning);
    EXPECT_FALSE(store.Run("sleeps").isOk());
    ASSERT_TRUE(store.Terminate("sleeps").isOk());
    EXPECT_TRUE(waitUntilEnded(store, "sleeps"));
    EXPECT_EQ(*store.JobStatus("sleeps"), kStatusNotScheduled);

    ASSERT_TRUE(store.Write(makeJob("missing", "/no/such/program")).isOk());
    EXPECT_EQ(store.Run("missing").code(), 2);
}

// A run where the job's state is there but cannot be read (a link to the
// store's own folder, which opens but gives a read error) is refused: taking
// the job for one that does not run would start it twice and write the new
// run over the state of the one that runs, which could then not be ended.
TEST(JobStoreTest, ARunFailsAndKeepsAStateThatCannotBeRead)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("sleeps", "/bin/sleep", { "30" })).isOk());
    ASSERT_TRUE(store.Run("sleeps").isOk());
    const std::filesystem::path state = folder.path() / "sleeps.state";
    const std::filesystem::path aside = folder.path() / "sleeps.kept";
    std::filesystem::rename(state, aside);
    std::filesystem::create_directory_symlink(folder.path(), state);

    EXPECT_FALSE(store.Run("sleeps").isOk());
    EXPECT_FALSE(store.JobStatus("sleeps"));
    const bool kept = std::filesystem::is_symlink(state);
    EXPECT_TRUE(kept);
    if (!kept)
        (void)store.Terminate("sleeps"); // the second run the state now names
    std::filesystem::remove(state);
    std::filesystem::rename(aside, state);
    EXPECT_TRUE(store.Terminate("sleeps").isOk());
    EXPECT_TRUE(waitUntilEnded(store, "sleeps"));
}

// A run whose state cannot be written (here a file size limit of nothing,
// as a full disk would refuse it) fails and leaves no program behind: one
// the state does not name could never be ended nor its end collected.
TEST(JobStoreTest, ARunWhoseStateCannotBeWrittenLeavesNoProgram)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("sleeps", "/bin/sleep", { "30" })).isOk());
    ASSERT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child before the run";

    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit none { 0, limit.rlim_max };
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    const tw::Status ran = store.Run("sleeps");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ran.isOk());
    const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
    EXPECT_EQ(left, -1) << "a child is left running";
    if (left == 0) {
        std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
        for (pid_t child; children >> child;)
            ::kill(child, SIGKILL);
        while (::waitpid(-1, nullptr, 0) > 0) { }
    }
    EXPECT_EQ(*store.JobStatus("sleeps"), kStatusNotScheduled);
}

// Scripts in several processes run one job at the same moment: exactly one
// starts it, the others hear that it runs already, so that no run goes on
// that the job's state does not name (and Terminate could not end).
TEST(JobStoreTest, RunsFromSeveralProcessesAtOnceStartTheJobOnce)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("sleeps", "/bin/sleep", { "5" })).isOk());
    constexpr int kRounds = 10;
    constexpr int kScripts = 4;
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(kScripts, [&](int script) {
            const tw::Status run = store.Run("sleeps");
            if (run)
                folder.write("started-" + std::to_string(round) + "-" + std::to_string(script), "");
            return run.isOk() || run.code() == static_cast<int>(tw::winerror::ERROR_ALREADY_EXISTS);
        }));
        int started = 0;
        for (int script = 0; script < kScripts; ++script)
            started += std::filesystem::exists(
                folder.file("started-" + std::to_string(round) + "-" + std::to_string(script)));
        EXPECT_EQ(started, 1) << "round " << round;
        ASSERT_TRUE(store.Terminate("sleeps").isOk());
        ASSERT_TRUE(waitUntilEnded(store, "sleeps"));
    }
}

} // namespace job_store_test
