#include "platform/scheduler/JobRunner.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/FileLock.h"
#include "platform/posix/ProgramRun.h"
#include "platform/scheduler/tests/CronCommand.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/CurrentFolder.h"
#include "testing/TempFolder.h"

namespace job_runner_test {

using namespace tw::scheduler;
using tw::testsupport::TempFolder;

// Tonight at 23:59 when that is still to come, so the job is dated today
// or tomorrow; the runner runs it whatever its date.
ScheduledJob onceAtNight(std::string command)
{
    ScheduledJob job;
    job.time = (23 * 3600 + 59 * 60) * 1000;
    job.flags = kAddCurrentDate | kNonInteractive;
    job.command = std::move(command);
    return job;
}

// Whether `count` or more waits for a lock on `file` show in /proc/locks
// before long.
bool lockWaitersShow(const std::filesystem::path& file, int count)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0)
        return false;
    const std::string inode = ":" + std::to_string(status.st_ino);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        std::ifstream locks("/proc/locks");
        int waiting = 0;
        for (std::string line; std::getline(locks, line);) {
            std::istringstream words(line);
            bool waits = false;
            for (std::string word; words >> word;) {
                waits = waits || word == "->";
                if (waits && word.ends_with(inode))
                    ++waiting;
            }
        }
        if (waiting >= count)
            return true;
        ::usleep(10000);
    }
    return false;
}

class JobRunnerTest : public ::testing::Test {
protected:
    // A quote and a blank in the folder names test the crontab's quoting.
    TempFolder m_folder { "tw-job-runner" };
    std::filesystem::path m_tablePath = m_folder.path() / "it's state" / "jobs";
    JobTable m_table { m_tablePath, m_folder.path() / "cron tab", JobTable::CallingUser(), TW_JOB_RUNNER };

    // The crontab lines after the two comment and SHELL lines.
    std::vector<std::string> jobLines() const
    {
        std::istringstream text(m_folder.read("cron tab"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        EXPECT_GE(lines.size(), 2u);
        return { lines.begin() + std::min<std::ptrdiff_t>(2, std::ssize(lines)), lines.end() };
    }

    // What cron does with a line: the command after the five time fields and
    // the user, read as cron reads it, run by /bin/sh.
    // `closing` goes before the command: shell words that close descriptors.
    static tw::ProgramRun runAsCron(const std::string& line, const std::string& closing = {})
    {
        std::size_t at = 0;
        for (int field = 0; field < 6; ++field)
            at = line.find(' ', at) + 1;
        const cron_command::CronCommand run = cron_command::asCronRunsIt(line.substr(at));
        EXPECT_EQ(run.input, "") << line;
        return tw::runProgram({ "/bin/sh", "-c", closing + run.command });
    }
};

TEST_F(JobRunnerTest, CronLineRunsTheCommandOnceAndRemovesTheJob)
{
    const std::string out = m_folder.file("out");
    ASSERT_TRUE(m_table.Add(onceAtNight("echo 100% ran >> '" + out + "'"), std::time(nullptr)));
    ASSERT_TRUE(m_table.Add(onceAtNight("echo second >> '" + out + "'"), std::time(nullptr)));
    const std::vector<std::string> before = jobLines();
    ASSERT_EQ(before.size(), 2u);
    // The shell's quoting of the quote, its backslash escaped for cron.
    const std::string quotedTable = "'" + m_folder.path().string() + "/it'\\\\''s state/jobs'";
    EXPECT_TRUE(before[0].ends_with(" " + JobTable::CallingUser() + " '" TW_JOB_RUNNER "' " + quotedTable + " '"
        + m_folder.path().string() + "/cron tab' 1"))
        << before[0];

    const tw::ProgramRun first = runAsCron(before[0]);
    EXPECT_TRUE(first.succeeded()) << first.errors;
    EXPECT_EQ(m_folder.read("out"), "100% ran\n");
    EXPECT_EQ(jobLines(), std::vector<std::string> { before[1] });
    auto jobs = m_table.List(std::time(nullptr));
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), 1u);
    EXPECT_EQ((*jobs)[0].id, 2u);

    const tw::ProgramRun again = runAsCron(before[0]);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.errors.find("no job that runs once has the id 1"), std::string::npos) << again.errors;
    EXPECT_EQ(m_folder.read("out"), "100% ran\n");

    EXPECT_TRUE(runAsCron(before[1]).succeeded());
    EXPECT_EQ(m_folder.read("out"), "100% ran\nsecond\n");
    EXPECT_TRUE(jobLines().empty());
    EXPECT_EQ(m_folder.read("it's state/jobs"), "TWJOBS 1\n");
}

// Started with standard descriptors closed, as a service manager or a double
// fork may leave it: the command still runs, with those descriptors on
// /dev/null, and its output goes to no file the runner opened.
TEST_F(JobRunnerTest, TheCommandRunsWhenTheRunnerStartsWithStandardDescriptorsClosed)
{
    const std::string out = m_folder.file("out");
    for (const char* closing : { "exec 1>&- 2>&-; ", "exec 0<&- 1>&- 2>&-; " }) {
        ASSERT_TRUE(
            m_table.Add(onceAtNight("echo ran >> '" + out + "'; echo shown; echo said >&2"), std::time(nullptr)));
        EXPECT_EQ(runAsCron(jobLines().at(0), closing).exitCode, 0) << closing;
        EXPECT_EQ(m_folder.read("out"), "ran\n") << closing;
        EXPECT_TRUE(jobLines().empty()) << closing;
        EXPECT_EQ(m_folder.read("it's state/jobs").find("shown"), std::string::npos) << closing;
        std::filesystem::remove(out);
    }
}

// Cron runs the line in a folder of its own: a table made with names
// relative to the current folder still has its line name the table and the
// crontab it wrote.
TEST_F(JobRunnerTest, ATableOfRelativeNamesIsNamedWholeOnItsCronLine)
{
    const tw::testsupport::CurrentFolder kept;
    kept.enter(m_folder.path());
    const JobTable relative("jobs", "cron tab", JobTable::CallingUser(), TW_JOB_RUNNER);
    ASSERT_TRUE(relative.Add(onceAtNight("echo ran >> '" + m_folder.file("out") + "'"), std::time(nullptr)));
    const tw::ProgramRun run = runAsCron(jobLines().at(0));
    EXPECT_TRUE(run.succeeded()) << run.errors;
    EXPECT_EQ(m_folder.read("out"), "ran\n");
    EXPECT_TRUE(jobLines().empty());
}

TEST_F(JobRunnerTest, RunnerEndsWithTheCommandsStatus)
{
    const std::pair<const char*, int> cases[] = { { "true", 0 }, { "exit 3", 3 }, { "kill -TERM $$", 128 + 15 } };
    for (const auto& [command, status] : cases) {
        auto id = m_table.Add(onceAtNight(command), std::time(nullptr));
        ASSERT_TRUE(id);
        EXPECT_EQ(runAsCron(jobLines().at(0)).exitCode, status) << command;
        EXPECT_TRUE(jobLines().empty()) << command;
    }
}

TEST_F(JobRunnerTest, PeriodicJobsAndWrongArgumentsAreNotRun)
{
    ScheduledJob periodic = onceAtNight("echo no >> '" + m_folder.file("out") + "'");
    periodic.flags = kRunPeriodically;
    periodic.daysOfWeek = 0x1;
    ASSERT_TRUE(m_table.Add(periodic, std::time(nullptr)));
    EXPECT_EQ(RunJobOnce(m_table, 1, std::time(nullptr)).status().code(), int(tw::winerror::ERROR_NOT_FOUND));
    for (const std::vector<std::string>& arguments :
        std::vector<std::vector<std::string>> { { TW_JOB_RUNNER, m_tablePath.string(), m_folder.file("cron tab"), "1" },
            { TW_JOB_RUNNER, m_tablePath.string(), m_folder.file("cron tab"), "1x" },
            { TW_JOB_RUNNER, m_tablePath.string() } }) {
        EXPECT_NE(tw::runProgram(arguments).exitCode, 0) << arguments.size();
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("out")));
    EXPECT_EQ(m_table.List(std::time(nullptr))->size(), 1u);
}

TEST_F(JobRunnerTest, AJobWhoseDayHasPassedIsRemovedWithoutRunning)
{
    // Cron fires a dated line again a year later when its day was missed.
    const std::time_t now = std::time(nullptr);
    ASSERT_TRUE(m_table.Add(onceAtNight("echo late >> '" + m_folder.file("out") + "'"), now));
    const std::time_t yearLater = now + 366 * 24 * 3600;
    const tw::Result<int> result = RunJobOnce(m_table, 1, yearLater);
    ASSERT_FALSE(result);
    EXPECT_NE(result.status().message().find("was due on"), std::string::npos) << result.status().message();
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("out")));
    EXPECT_TRUE(jobLines().empty());
    EXPECT_EQ(m_folder.read("it's state/jobs"), "TWJOBS 1\n");
}

// Two runners of one job (cron's line and a second start of it) while the
// table is locked: both wait for it, and the job runs once.
TEST_F(JobRunnerTest, TwoRunnersOfOneJobRunItOnce)
{
    ASSERT_TRUE(m_table.Add(onceAtNight("echo ran >> '" + m_folder.file("out") + "'"), std::time(nullptr)));
    const std::filesystem::path lockFile = m_tablePath.string() + ".lock";
    std::optional<tw::Result<tw::UniqueFd>> held(tw::lockExclusively(lockFile));
    ASSERT_TRUE(*held);
    std::future<tw::Result<int>> first
        = std::async(std::launch::async, [this] { return RunJobOnce(m_table, 1, std::time(nullptr)); });
    const bool firstWaits = lockWaitersShow(lockFile, 1);
    std::future<tw::ProgramRun> second = std::async(std::launch::async, [this] {
        return tw::runProgram({ TW_JOB_RUNNER, m_tablePath.string(), m_folder.file("cron tab"), "1" });
    });
    const bool bothWait = lockWaitersShow(lockFile, 2);
    held.reset();
    const tw::Result<int> firstResult = first.get();
    const tw::ProgramRun secondRun = second.get();

    EXPECT_TRUE(firstWaits);
    EXPECT_TRUE(bothWait);
    EXPECT_EQ(m_folder.read("out"), "ran\n");
    EXPECT_NE(bool(firstResult), secondRun.succeeded()) << "one runner finds the job, the other none";
    EXPECT_TRUE(jobLines().empty());
}

} // namespace job_runner_test
