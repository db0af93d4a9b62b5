#include "platform/taskscheduler/JobStore.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <limits>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/CurrentFolder.h"
#include "testing/EnvironmentOverride.h"
#include "testing/FailingReaddir.h"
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
        // A run seen ended just before it is collected is collected by the
        // exit code's look.
        if (!status || *status != kStatusRunning) {
            (void)store.ExitCode(name);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The process number in the job's state file; 0 while there is none.
pid_t recordedPid(const std::filesystem::path& state)
{
    std::ifstream in(state);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("pid=", 0) == 0)
            return static_cast<pid_t>(std::atol(line.c_str() + 4));
    return 0;
}

// A listing of the store that fails part way (a failing disk) is the error
// of Names, not an exception out of it: the test runs again in a child whose
// listing of the store fails at its second entry.
TEST(JobStoreTest, AListingThatFailsPartWayIsTheErrorOfNames)
{
    if (const std::optional<std::string> failing = tw::testsupport::failingReaddirFolder()) {
        const auto names = JobStore(*failing).Names();
        ASSERT_FALSE(names.isOk());
        EXPECT_EQ(names.status().code(), static_cast<int>(tw::winerror::ERROR_IO_DEVICE));
        return;
    }
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path() / "jobs");
    for (const char* name : { "first", "second", "third" })
        ASSERT_TRUE(store.Write(makeJob(name, "/bin/true")).isOk());
    const std::string test = std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
        + "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(
        tw::testsupport::runSelfWithFailingReaddir(test, std::filesystem::canonical(folder.path() / "jobs").string()),
        0);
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

// Numbers past their type in a job or state file, as an edited or damaged
// file holds them, are held at the type's limits: cut to their low bits, a
// process number of 2^32 + 1 named process 1, which lives, so the job ran
// for ever and ending it would have signalled every process.
TEST(JobStoreTest, NumbersPastTheirTypeInItsFilesAreHeldAtTheLimits)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("edited", "/bin/true")).isOk());
    std::ofstream(folder.path() / "edited.job") << "app_name=/bin/true\npriority=4294967360\n"
                                                   "max_run_time=4294967297\n";
    std::ofstream(folder.path() / "edited.state") << "pid=4294967297\nexit_code=4294967299\n";
    const auto read = store.Read("edited");
    ASSERT_TRUE(read.isOk());
    EXPECT_EQ(read->priority, 2147483647);
    EXPECT_EQ(read->maxRunTime, 4294967295u);
    EXPECT_EQ(*store.JobStatus("edited"), kStatusNotScheduled);
    EXPECT_EQ(*store.ExitCode("edited"), 4294967295u);
}

// A state naming process 1, as an edited or damaged file may, names no run:
// a run leads a process group of its own, and ending "the group of 1" would
// signal every process (kill(-1)). The check runs as process 1 of a PID
// namespace of its own, so that such a signal reaches only a bystander there:
// the exit code has bit 0 when Terminate took process 1 for the run, bit 1
// when the bystander was signalled.
int terminateAStateOfProcessOne(const JobStore& store)
{
    const pid_t bystander = ::fork();
    if (bystander == 0) {
        ::pause();
        ::_exit(0);
    }
    const bool refused = store.Terminate("init").code() == static_cast<int>(kTaskNotRunning);
    bool signalled = false;
    for (int wait = 0; wait < 50 && !signalled; ++wait) {
        signalled = ::waitpid(bystander, nullptr, WNOHANG) == bystander;
        ::usleep(20000);
    }
    if (!signalled) {
        ::kill(bystander, SIGKILL);
        ::waitpid(bystander, nullptr, 0);
    }
    return (refused ? 0 : 1) | (signalled ? 2 : 0);
}

TEST(JobStoreTest, AStateNamingProcessOneNamesNoRun)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("init", "/bin/true")).isOk());
    std::ofstream(folder.path() / "init.state") << "pid=1\nexit_code=0\n";
    constexpr int kNoNamespace = 77;
    const pid_t helper = ::fork();
    if (helper == 0) {
        if (::unshare(CLONE_NEWPID) != 0)
            ::_exit(kNoNamespace);
        const pid_t first = ::fork();
        if (first == 0)
            ::_exit(terminateAStateOfProcessOne(store));
        int status = 0;
        ::_exit(first > 0 && ::waitpid(first, &status, 0) == first && WIFEXITED(status) ? WEXITSTATUS(status) : 8);
    }
    ASSERT_GT(helper, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "no PID namespace of its own for the check";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 0: taken for the run, bit 1: the bystander was signalled";
    EXPECT_EQ(*store.JobStatus("init"), kStatusNotScheduled);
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
    // A state written before runs had an identity names its run by its
    // number and start alone.
    const std::filesystem::path state = folder.path() / "sleeps.state";
    for (const bool withoutIdentity : { false, true }) {
        SCOPED_TRACE(withoutIdentity ? "a state without the run's identity" : "the state as written");
        ASSERT_TRUE(store.Run("sleeps").isOk());
        if (withoutIdentity) {
            const pid_t run = recordedPid(state);
            std::ofstream(state) << "pid=" << run << "\nexit_code=0\n";
        }
        EXPECT_EQ(*store.JobStatus("sleeps"), kStatusRunning);
        EXPECT_FALSE(store.Run("sleeps").isOk());
        ASSERT_TRUE(store.Terminate("sleeps").isOk());
        EXPECT_TRUE(waitUntilEnded(store, "sleeps"));
        EXPECT_EQ(*store.JobStatus("sleeps"), kStatusNotScheduled);
    }

    ASSERT_TRUE(store.Write(makeJob("missing", "/no/such/program")).isOk());
    EXPECT_EQ(store.Run("missing").code(), 2);
}

// A job's file is read by whichever program runs it, each in a folder of its
// own (a script's connection folder): a relative working folder is taken
// from the root folder, as a run without one starts there.
TEST(JobStoreTest, ARelativeWorkingFolderIsTakenFromTheRootFolder)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path() / "jobs");
    const std::filesystem::path work = folder.makeFolder("work");
    Job job = makeJob("here", "/bin/sh", { "-c", "echo ran > ran.txt" });
    job.workDir = work.relative_path().string();
    ASSERT_TRUE(store.Write(job).isOk());
    const tw::Status run = store.Run("here");
    ASSERT_TRUE(run.isOk()) << run.message();
    ASSERT_TRUE(waitUntilEnded(store, "here"));
    EXPECT_EQ(*store.ExitCode("here"), 0u);
    EXPECT_EQ(folder.read("work/ran.txt"), "ran\n");
}

// A run starts in a folder of its own, so a relative setting of the
// platform layers reaches it as the place it names where the run is started.
TEST(JobStoreTest, ARunGetsARelativeSettingAsThePlaceItNamesHere)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path() / "jobs");
    const tw::testsupport::CurrentFolder current;
    current.enter(folder.path());
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_REGISTRY_MACHINE", "machine");
    const std::string out = folder.file("setting.txt");
    ASSERT_TRUE(
        store.Write(makeJob("setting", "/bin/sh", { "-c", "printf %s \"$TARNWELL_REGISTRY_MACHINE\" > " + out }))
            .isOk());
    ASSERT_TRUE(store.Run("setting").isOk());
    ASSERT_TRUE(waitUntilEnded(store, "setting"));
    EXPECT_EQ(folder.read("setting.txt"), folder.file("machine"));
}

// A run records its state under the run lock and removes the temporaries a
// killed recording left beside the state; a fresh one stays.
TEST(JobStoreTest, ARunRemovesTheTemporariesOfAKilledStateWrite)
{
    using namespace std::chrono_literals;
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("exits", "/bin/sh", { "-c", "exit 0" })).isOk());
    folder.write("exits.state.partial-Ab3dE9", "pid=7\n");
    ASSERT_TRUE(folder.setAge("exits.state.partial-Ab3dE9", 11min));
    folder.write("exits.state.partial-Fresh1", "pid=8\n");

    ASSERT_TRUE(store.Run("exits").isOk());
    ASSERT_TRUE(waitUntilEnded(store, "exits"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "exits.state.partial-Ab3dE9"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "exits.state.partial-Fresh1"));
}

// A run that a signal ended records 128 + the signal, as a shell gives it,
// so that it reads apart from a program that exited with 1; the run that
// Terminate ends is one of them.
TEST(JobStoreTest, ARunEndedByASignalRecordsTheSignal)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    const struct {
        const char* command;
        std::uint32_t exitCode;
    } cases[] = {
        { "exit 1", 1u },
        { "kill -KILL $$", 128u + SIGKILL },
        { "kill -SEGV $$", 128u + SIGSEGV },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.Write(makeJob("ends", "/bin/sh", { "-c", c.command })).isOk());
        ASSERT_TRUE(store.Run("ends").isOk()) << c.command;
        ASSERT_TRUE(waitUntilEnded(store, "ends")) << c.command;
        EXPECT_EQ(*store.ExitCode("ends"), c.exitCode) << c.command;
    }
    ASSERT_TRUE(store.Write(makeJob("sleeps", "/bin/sleep", { "30" })).isOk());
    ASSERT_TRUE(store.Run("sleeps").isOk());
    ASSERT_TRUE(store.Terminate("sleeps").isOk());
    ASSERT_TRUE(waitUntilEnded(store, "sleeps"));
    EXPECT_EQ(*store.ExitCode("sleeps"), 128u + SIGTERM);
}

// Terminate ends the run's whole process group: a program the run started
// in the background ends with it.
TEST(JobStoreTest, TerminateEndsTheProgramsTheRunStarted)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    const std::filesystem::path childFile = folder.path() / "child.pid";
    ASSERT_TRUE(
        store.Write(makeJob("starts", "/bin/sh", { "-c", "sleep 30 & echo $! > " + childFile.string() + "; wait" }))
            .isOk());
    // The background program, orphaned when the run ends, comes to the test.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(store.Run("starts").isOk());
    pid_t child = 0;
    for (int wait = 0; wait < 2000 && child <= 0; ++wait) {
        std::ifstream(childFile) >> child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(child, 0) << "the run never started its program";
    ASSERT_TRUE(store.Terminate("starts").isOk());
    EXPECT_TRUE(waitUntilEnded(store, "starts"));
    EXPECT_EQ(*store.ExitCode("starts"), 128u + SIGTERM);
    int status = 0;
    pid_t ended = 0;
    for (int wait = 0; wait < 2000 && ended == 0; ++wait) {
        ended = ::waitpid(child, &status, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_EQ(ended, child) << "the run's program outlived Terminate";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A state written while the clock stood past 2262 (ext4 keeps times up to
// 2446) is dated past what 64 bits of nanoseconds hold: its run is still the
// job's run, and Terminate ends it.
TEST(JobStoreTest, AStateDatedPastTheNanosecondRangeStillNamesItsRun)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    ASSERT_TRUE(store.Write(makeJob("later", "/bin/sleep", { "30" })).isOk());
    ASSERT_TRUE(store.Run("later").isOk());
    const std::filesystem::path state = folder.path() / "later.state";
    const pid_t pid = recordedPid(state);
    ASSERT_GT(pid, 0);
    const std::int64_t seconds[] = { 13569465600, std::numeric_limits<std::int64_t>::max() }; // 2400-01-01; the last
    for (const std::int64_t second : seconds) {
        const timespec times[2] = { { second, 0 }, { second, 0 } };
        struct stat facts { };
        ASSERT_EQ(::utimensat(AT_FDCWD, state.c_str(), times, 0), 0);
        ASSERT_EQ(::stat(state.c_str(), &facts), 0);
        if (facts.st_mtim.tv_sec != second)
            continue; // held at the file system's own last time
        EXPECT_EQ(*store.JobStatus("later"), kStatusRunning) << second;
    }
    const bool terminated = store.Terminate("later").isOk();
    if (!terminated)
        ::kill(-pid, SIGKILL); // the run's group, so that nothing outlives the test
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(waitUntilEnded(store, "later"));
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

// A child of the test with the number `wanted`, in a process group of its
// own as a run would be, as the system hands a freed number to a later
// process; -1 when the test may not choose the next number, or another
// process takes it each time.
pid_t processWithNumber(pid_t wanted)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const tw::UniqueFd last(::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC));
        const std::string number = std::to_string(wanted - 1);
        if (!last.isValid() || ::write(last.get(), number.data(), number.size()) < 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::setpgid(0, 0);
            ::pause();
            ::_exit(0);
        }
        if (child == wanted)
            return child;
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    return -1;
}

// The script that started a run is killed while the run goes on; the run
// ends, and its number goes to another program, at once or well after the
// run started. The job does not run: its status says so, it starts again,
// and ending it leaves the other program be.
TEST(JobStoreTest, ARunWhoseNumberAnotherProgramTookDoesNotRun)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    const std::filesystem::path state = folder.path() / "naps.state";
    for (const std::chrono::milliseconds later : { std::chrono::milliseconds(0), std::chrono::milliseconds(1500) }) {
        SCOPED_TRACE("the other program starts " + std::to_string(later.count()) + " ms after the run ended");
        ASSERT_TRUE(store.Write(makeJob("naps", "/bin/sleep", { "0.1" })).isOk());
        std::filesystem::remove(state);
        // The run, orphaned, comes to the test, which collects its end.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const pid_t script = ::fork();
        if (script == 0) {
            ::_exit(store.Run("naps").isOk() ? (::pause(), 0) : 1);
        }
        ASSERT_GT(script, 0);
        pid_t run = 0;
        for (int wait = 0; wait < 2000 && run == 0; ++wait) {
            run = recordedPid(state);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(script, SIGKILL);
        ::waitpid(script, nullptr, 0);
        ASSERT_GT(run, 0) << "the script never started the run";
        ASSERT_EQ(::waitpid(run, nullptr, 0), run);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        std::this_thread::sleep_for(later);
        const pid_t other = processWithNumber(run);
        if (other < 0)
            GTEST_SKIP() << "the test cannot give a program the number " << run;

        EXPECT_EQ(*store.JobStatus("naps"), kStatusNotScheduled);
        EXPECT_EQ(store.Terminate("naps").code(), static_cast<int>(kTaskNotRunning));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(::waitpid(other, nullptr, WNOHANG), 0) << "the other program was ended";
        EXPECT_TRUE(store.Run("naps").isOk());
        EXPECT_NE(recordedPid(state), other);
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        EXPECT_TRUE(waitUntilEnded(store, "naps"));
    }
}

// Whether the process `pid` has ended and waits to be collected.
bool hasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Kills and collects every child of the test: runs that a failed round left
// without a record, which the store can no longer end.
void endChildren()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;)
            ::kill(child, SIGKILL);
    }
    while (::waitpid(-1, nullptr, 0) > 0) { }
}

// Threads of one process, each with a store of its own, start a job and look
// at it just after its last run has ended. Whichever thread collects that
// end must not write over the run another thread starts meanwhile: each
// round's new run stays recorded and can be ended, and the ended run's exit
// code is kept.
TEST(JobStoreTest, ThreadsThatStartAndLookAtAJobKeepEveryRunRecorded)
{
    const tw::testsupport::TempFolder folder("tw-jobs");
    const JobStore store(folder.path());
    const std::filesystem::path state = folder.path() / "job.state";
    constexpr int kRounds = 20;
    constexpr int kStarters = 2;
    constexpr int kLookers = 3;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A run that ends at once, its end left for the threads to collect.
        ASSERT_TRUE(store.Write(makeJob("job", "/bin/sh", { "-c", "exit 7" })).isOk());
        ASSERT_TRUE(store.Run("job").isOk());
        const pid_t ended = recordedPid(state);
        for (int wait = 0; wait < 2000 && !hasEnded(ended); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(hasEnded(ended)) << "round " << round;
        ASSERT_TRUE(store.Write(makeJob("job", "/bin/sleep", { "30" })).isOk());

        std::atomic<int> started { 0 };
        std::atomic<bool> failed { false };
        std::atomic<bool> stop { false };
        std::latch go(kStarters + kLookers);
        std::vector<std::thread> starters;
        std::vector<std::thread> lookers;
        for (int thread = 0; thread < kStarters; ++thread)
            starters.emplace_back([&] {
                const JobStore own(folder.path());
                go.arrive_and_wait();
                const tw::Status run = own.Run("job");
                if (run)
                    ++started;
                else if (run.code() != static_cast<int>(tw::winerror::ERROR_ALREADY_EXISTS))
                    failed = true;
            });
        for (int thread = 0; thread < kLookers; ++thread)
            lookers.emplace_back([&] {
                const JobStore own(folder.path());
                go.arrive_and_wait();
                while (!stop)
                    if (!own.JobStatus("job") || !own.ExitCode("job"))
                        failed = true;
            });
        for (std::thread& thread : starters)
            thread.join();
        stop = true;
        for (std::thread& thread : lookers)
            thread.join();

        EXPECT_FALSE(failed) << "round " << round;
        EXPECT_EQ(started, 1) << "round " << round;
        const auto status = store.JobStatus("job");
        const auto exitCode = store.ExitCode("job");
        const bool recorded = status && *status == kStatusRunning && exitCode && *exitCode == 7u
            && store.Terminate("job").isOk() && waitUntilEnded(store, "job");
        if (!recorded) {
            ++lost;
            endChildren();
        }
    }
    EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " that lost the new run or the ended run's exit code";
}

} // namespace job_store_test
