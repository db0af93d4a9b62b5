#include "agentlibs/taskscheduler/QuenraTaskScheduler.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Sanitizers.h"
#include "platform/taskscheduler/JobStore.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_task_scheduler_test {

using namespace std::string_literals;
using Enumerate = int (*)(char**, char**, char**);
using JobCall = int (*)(const char*, char**);
using FreeList = void (*)(char*);

class QuenraTaskSchedulerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_environment.set("TARNWELL_TASKS_ROOT", m_folder.path().string());
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        enumerate = m_library.entry<Enumerate>("TaskSchedulerEnumerate");
        remove = m_library.entry<JobCall>("TaskSchedulerDelete");
        run = m_library.entry<JobCall>("TaskSchedulerRun");
        terminate = m_library.entry<JobCall>("TaskSchedulerTerminate");
        freeList = m_library.entry<FreeList>("TaskSchedulerFreeString");
        ASSERT_TRUE(enumerate && remove && run && terminate && freeList);
    }

    // The list's bytes up to and including its two closing NULs; freed.
    std::string bytes(char* list)
    {
        std::string text;
        for (std::size_t i = 0; !(list[i] == '\0' && (i == 0 || list[i - 1] != '\xFF' || list[i + 1] == '\0')); ++i)
            text += list[i];
        text += "\0\0"s;
        freeList(list);
        return text;
    }
    // The entries of a 0xFF list; freed.
    std::vector<std::string> entries(char* list)
    {
        std::vector<std::string> found;
        for (const char* at = list; *at != '\0';) {
            const char* end = at;
            while (*end != '\xFF')
                ++end;
            found.emplace_back(at, end);
            at = end + 1;
        }
        freeList(list);
        return found;
    }
    // The one error entry of a call, or "" when there is none.
    int Call(JobCall function, const std::string& task, std::string& error)
    {
        char* errors = nullptr;
        const int result = function(task.c_str(), &errors);
        const auto found = entries(errors);
        error = found.empty() ? "" : found.front();
        return result;
    }

    // The values list of an enumeration that succeeded; every list freed.
    std::vector<std::string> EnumeratedValues()
    {
        char* names = nullptr;
        char* values = nullptr;
        char* errors = nullptr;
        EXPECT_EQ(enumerate(&names, &values, &errors), 1);
        freeList(names);
        freeList(errors);
        return entries(values);
    }
    // Stores the job "sleeper", a program that runs for 30 s.
    bool WriteSleeper()
    {
        tw::tasks::Job job;
        job.name = "sleeper";
        job.appName = "/bin/sleep";
        job.params = { "30" };
        return m_store.Write(job).isOk();
    }
    // Waits until "sleeper" no longer runs, 20 s at most.
    void WaitUntilSleeperEnds()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (*m_store.JobStatus("sleeper") == tw::tasks::kStatusRunning && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    tw::testsupport::TempFolder m_folder { "tw-tasks" };
    tw::testsupport::EnvironmentOverride m_environment;
    const tw::tasks::JobStore m_store { m_folder.path() };
    const tw::testsupport::SharedLibrary m_library { QUENRA_TASKSCHEDULER_LIBRARY };
    Enumerate enumerate = nullptr;
    JobCall remove = nullptr;
    JobCall run = nullptr;
    JobCall terminate = nullptr;
    FreeList freeList = nullptr;
};

TEST_F(QuenraTaskSchedulerTest, NoJobsGiveThreeEmptyLists)
{
    char* names = nullptr;
    char* values = nullptr;
    char* errors = nullptr;
    EXPECT_EQ(enumerate(&names, &values, &errors), 1);
    EXPECT_EQ(std::string(names, 2), "\0\0"s);
    EXPECT_EQ(std::string(values, 2), "\0\0"s);
    EXPECT_EQ(std::string(errors, 2), "\0\0"s);
    freeList(names);
    freeList(values);
    freeList(errors);
    freeList(nullptr);
}

TEST_F(QuenraTaskSchedulerTest, RecordsListEveryFieldAndEndEmpty)
{
    tw::tasks::Job job;
    job.name = "backup";
    job.appName = "/bin/true";
    job.params = { "-x", "y" };
    job.priority = 128;
    job.triggers = { "daily", "weekly" };
    ASSERT_TRUE(m_store.Write(job).isOk());
    char* names = nullptr;
    char* values = nullptr;
    char* errors = nullptr;
    ASSERT_EQ(enumerate(&names, &values, &errors), 1);
    EXPECT_EQ(bytes(names),
        "task\xFFstatus\xFF"
        "exit_code\xFF"
        "app_name\xFFparams\xFFwork_dir\xFF"
        "comment\xFF"
        "creator\xFF"
        "account\xFFpriority\xFFmax_run_time\xFFtrigger\xFFtrigger\xFF\xFF\0\0"s);
    const auto fields = entries(values);
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[0], "backup");
    EXPECT_EQ(fields[1], "Ready");
    EXPECT_EQ(fields[2], "The operation completed successfully. ");
    EXPECT_EQ(fields[4], "-x y");
    EXPECT_EQ(fields[9], "High");
    EXPECT_EQ(fields[10], "259200000");
    EXPECT_EQ(fields[12], "weekly");
    EXPECT_EQ(fields[13], "");
    EXPECT_TRUE(entries(errors).empty());
}

TEST_F(QuenraTaskSchedulerTest, AStoreThatCannotBeReadFailsTheEnumeration)
{
    // The store's folder replaced by a file, a store whose job is a link to
    // nothing, and one whose job file is a folder, which opens but gives a
    // read error: no job of empty fields.
    m_folder.write("file", "not a folder");
    const std::string broken = m_folder.makeFolder("broken");
    std::filesystem::create_symlink(broken + "/nowhere", broken + "/ghost.job");
    const std::string unreadable = m_folder.makeFolder("unreadable");
    std::filesystem::create_directory(unreadable + "/odd.job");
    const std::pair<std::string, const char*> rows[] = { { m_folder.file("file"), "Failed to get enumerator: " },
        { broken, "Activate Failed: " }, { unreadable, "Activate Failed: " } };
    for (const auto& [root, step] : rows) {
        m_environment.set("TARNWELL_TASKS_ROOT", root);
        char* names = nullptr;
        char* values = nullptr;
        char* errors = nullptr;
        EXPECT_EQ(enumerate(&names, &values, &errors), 0) << root;
        EXPECT_EQ(std::string(names, 2), "\0\0"s);
        EXPECT_EQ(std::string(values, 2), "\0\0"s);
        freeList(names);
        freeList(values);
        const auto found = entries(errors);
        ASSERT_EQ(found.size(), 1u) << root;
        EXPECT_EQ(found[0].rfind(step, 0), 0u) << found[0];
    }
}

TEST_F(QuenraTaskSchedulerTest, RunsEndsAndDeletesRealProcesses)
{
    ASSERT_TRUE(WriteSleeper());
    std::string error;
    EXPECT_EQ(Call(terminate, "sleeper", error), 0);
    EXPECT_EQ(error.rfind("Failed calling ITask::Terminate: ", 0), 0u) << error;
    ASSERT_EQ(Call(run, "sleeper", error), 1) << error;
    EXPECT_EQ(*m_store.JobStatus("sleeper"), tw::tasks::kStatusRunning);
    ASSERT_EQ(Call(terminate, "sleeper", error), 1) << error;
    WaitUntilSleeperEnds();
    EXPECT_EQ(*m_store.JobStatus("sleeper"), tw::tasks::kStatusNotScheduled);
    EXPECT_EQ(Call(remove, "sleeper", error), 1);
    EXPECT_EQ(Call(remove, "sleeper", error), 0);
    EXPECT_EQ(error, "Failed calling ITaskScheduler::Delete: The system cannot find the file specified. ");
    EXPECT_EQ(Call(run, "sleeper", error), 0);
    EXPECT_EQ(error, "Failed calling ITaskScheduler::Activate: The system cannot find the file specified. ");
    EXPECT_EQ(Call(run, "../outside", error), 0);
    EXPECT_EQ(error.rfind("Failed calling ITaskScheduler::Activate: ", 0), 0u);
}

TEST_F(QuenraTaskSchedulerTest, ARunningJobIsNotDeleted)
{
    // Its record is what ends the run: deleted, the program would run on
    // with nothing left to end it.
    ASSERT_TRUE(WriteSleeper());
    std::string error;
    ASSERT_EQ(Call(run, "sleeper", error), 1) << error;
    EXPECT_EQ(Call(remove, "sleeper", error), 0);
    EXPECT_EQ(error, "Failed calling ITaskScheduler::Delete: The requested resource is in use. ");
    EXPECT_EQ(*m_store.JobStatus("sleeper"), tw::tasks::kStatusRunning);
    ASSERT_EQ(Call(terminate, "sleeper", error), 1) << error;
    WaitUntilSleeperEnds();
    EXPECT_EQ(Call(remove, "sleeper", error), 1) << error;
    EXPECT_EQ(m_store.Read("sleeper").status().code(), 2);
}

TEST_F(QuenraTaskSchedulerTest, TheCallersOwnChildUnderAStaleRunNumberIsLeftToTheCaller)
{
    // The state of a run that another process started and that ended long
    // ago still names its number; the number now belongs to a child of the
    // caller, which has ended and is the caller's to wait for.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(7);
    siginfo_t info {};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    tw::tasks::Job job;
    job.name = "nightly";
    job.appName = "/bin/true";
    ASSERT_TRUE(m_store.Write(job).isOk());
    m_folder.write("nightly.state", "pid=" + std::to_string(child) + "\nexit_code=0\n");
    std::filesystem::last_write_time(
        m_folder.file("nightly.state"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    const auto fields = EnumeratedValues();
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[2], "The operation completed successfully. ");
}

// A job keeps "<name>.job" and "<name>.state" in the store's folder, whose
// entries hold 255 bytes: a name that fits the job file but not the state
// file was stored, and each run started the program and killed it at once.
TEST_F(QuenraTaskSchedulerTest, ANameWhoseStateFileCannotBeNamedIsNeitherStoredNorRun)
{
    std::string accents;
    for (int i = 0; i < 125; ++i)
        accents += "\xC3\xA9"; // 125 "é", 250 bytes
    const std::pair<std::string, bool> rows[]
        = { { std::string(249, 'j'), true }, { accents, false }, { std::string(251, 'j'), false } };
    for (const auto& [name, stored] : rows) {
        tw::tasks::Job job;
        job.name = name;
        job.appName = "/bin/true";
        const tw::Status written = m_store.Write(job);
        EXPECT_EQ(written.isOk(), stored) << name.size();
        if (!stored) {
            EXPECT_EQ(written.code(), 206) << written.message();
            EXPECT_NE(written.message().find("255 bytes"), std::string::npos) << written.message();
            EXPECT_FALSE(std::filesystem::exists(m_folder.file(name + ".job")));
        }
    }
    std::string error;
    EXPECT_EQ(Call(run, std::string(249, 'j'), error), 1) << error;

    // A job file left under such a name by another writer is listed and can
    // be deleted, but its program is not started.
    const std::string name(250, 'k');
    const std::string marker = m_folder.file("started");
    m_folder.write(name + ".job", "app_name=/bin/sh\nparam=-c\nparam=: > '" + marker + "'\n");
    EXPECT_EQ(Call(run, name, error), 0);
    EXPECT_EQ(error, "Failed calling ITask::Run: The filename or extension is too long. ");
    EXPECT_FALSE(std::filesystem::exists(marker));
    const auto fields = EnumeratedValues();
    EXPECT_NE(std::find(fields.begin(), fields.end(), name), fields.end());
    EXPECT_EQ(Call(remove, name, error), 1) << error;
}

// A job file of more triggers than memory can hold fails the enumeration
// and the run with the system's text for memory running out, where the
// allocation failure was thrown out of the export and ended the caller.
TEST_F(QuenraTaskSchedulerTest, AJobMemoryCannotHoldFailsTheCall)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    std::string job = "app_name=/bin/true\n";
    for (int trigger = 0; trigger < (2 << 20); ++trigger)
        job += "trigger=\n";
    m_folder.write("huge.job", job);
    job = {};
    const std::optional<bool> enumerationFailed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
        char* names = nullptr;
        char* values = nullptr;
        char* errors = nullptr;
        const int result = enumerate(&names, &values, &errors);
        const bool empty = std::string(names, 2) == "\0\0"s && std::string(values, 2) == "\0\0"s;
        freeList(names);
        freeList(values);
        return result == 0 && empty
            && entries(errors)
            == std::vector<std::string> { "Activate Failed: Not enough memory resources are available to process this "
                                          "command. " };
    });
    EXPECT_EQ(enumerationFailed, std::optional<bool>(true));
    const std::optional<bool> runFailed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
        std::string error;
        return Call(run, "huge", error) == 0
            && error
            == "Failed calling ITaskScheduler::Activate: Not enough memory resources are available to process this "
               "command. ";
    });
    EXPECT_EQ(runFailed, std::optional<bool>(true));
}

} // namespace quenra_task_scheduler_test
