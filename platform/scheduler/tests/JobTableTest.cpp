/*
 * Runs JobTable against real files in a temporary folder and compares the stored table, the
 * crontab written from it and the returned codes with text spelled out by hand. The fixture owns
 * the folder and a table pointing into it; small builders make the jobs and the crontab parts that
 * depend on the folder's path. The current time is passed in as kNow instead of being read from a
 * clock, so the expected dates are fixed. Besides adding, listing and deleting, the tests damage
 * or block the files and check what survives.
 */
#include "platform/scheduler/JobTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include "platform/scheduler/tests/CronCommand.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"

namespace job_table_test {

using namespace tw::scheduler;
using tw::testsupport::TempFolder;

// Thursday 17 December 2026, 10:00 UTC (tests run with TZ=UTC).
constexpr std::time_t kNow = 1797501600;
constexpr std::uint32_t kHour = 3600000;

// Builds a repeating job. The time is in milliseconds since midnight. In week, bit 0 is Monday and
// bit 6 Sunday; in month, bit 0 is the 1st, so 0x4 means the 3rd.
ScheduledJob periodic(std::uint32_t time, std::uint8_t week, std::uint32_t month, std::string command)
{
    ScheduledJob job;
    job.time = time;
    job.daysOfWeek = week;
    job.daysOfMonth = month;
    job.flags = kRunPeriodically;
    job.command = std::move(command);
    return job;
}

class JobTableTest : public ::testing::Test {
protected:
    // Declared before m_table, whose initialiser calls m_folder.path(); members are built in this
    // order and destroyed in reverse, so the folder outlasts the table.
    TempFolder m_folder { "tw-scheduler" };
    JobTable m_table { m_folder.path() / "state" / "jobs", m_folder.path() / "crontab", "agent", "/opt/run" };

    std::string header() const
    {
        return "# The jobs of the Tarnwell scheduler, written from " + (m_folder.path() / "state" / "jobs").string()
            + "; changes here are lost.\nSHELL=/bin/sh\n";
    }
    // What follows the date fields of a job that runs once: the user, then the runner with the
    // table, the crontab and the job's id as arguments. The job's own command does not appear,
    // unlike in a repeating job's line.
    std::string runnerWords(std::uint32_t id) const
    {
        return "agent '/opt/run' '" + (m_folder.path() / "state" / "jobs").string() + "' '"
            + (m_folder.path() / "crontab").string() + "' " + std::to_string(id);
    }
};

// Builds a job without kRunPeriodically; it gets kAddCurrentDate when both masks are 0 and no flag
// otherwise.
ScheduledJob once(std::uint32_t time, std::uint8_t week, std::uint32_t month)
{
    ScheduledJob job = periodic(time, week, month, "echo 100%");
    job.flags = week == 0 && month == 0 ? kAddCurrentDate : 0;
    return job;
}

// The dates expected further down depend on this day and hour. tm_wday counts Sunday as 0, so
// Thursday is 4 here but bit 3 in a job's week mask.
TEST(JobTableClockTest, TheFixedNowIsThursdayMorning)
{
    std::tm day {};
    ::gmtime_r(&kNow, &day);
    EXPECT_EQ(day.tm_wday, 4);
    EXPECT_EQ(day.tm_hour, 10);
    EXPECT_EQ(day.tm_mday, 17);
}

TEST_F(JobTableTest, CrontabLinesFromMasksAndTimes)
{
    struct Case {
        ScheduledJob job;
        const char* line;
    };
    // 0x41 sets bits 0 and 6, written 1,0 because cron numbers Sunday 0. Bit 31 of 0x80000001
    // would be day 32 and is dropped, leaving day 1. The 59999 ms after 9:00 do not reach the next
    // minute, and 25 hours wrap round to 1 o'clock.
    const Case cases[] = {
        { periodic(14 * 3600000 + 30 * 60000, 0x41, 0, "run"), "30 14 * * 1,0 agent run" },
        { periodic(0, 0, 0x80000001, "x"), "0 0 1 * * agent x" },
        { periodic(9 * 3600000 + 59999, 0x7F, 0x3, "a b"), "0 9 1,2 * 1,2,3,4,5,6,0 agent a b" },
        { periodic(25 * 3600000, 0x20, 0, "date +%H"), "0 1 * * 6 agent date +\\%H" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_table.CrontabLine(c.job), c.line);
}

TEST_F(JobTableTest, AddedJobsAreListedWrittenForCronAndDeleted)
{
    EXPECT_TRUE(m_table.List(kNow)->empty());
    ASSERT_EQ(*m_table.Add(periodic(3600000, 0x1, 0, "echo one %"), kNow), 1u);
    ScheduledJob second = periodic(7200000, 0, 0x4, "echo two");
    second.flags |= kNonInteractive;
    ASSERT_EQ(*m_table.Add(second, kNow), 2u);

    auto jobs = m_table.List(kNow);
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0].command, "echo one %");
    // The second job runs on the 3rd, not today, so List adds no kRunsToday and the flags come
    // back as given.
    EXPECT_EQ((*jobs)[1].flags, kRunPeriodically | kNonInteractive);
    EXPECT_EQ((*jobs)[1].daysOfMonth, 0x4u);
    EXPECT_EQ(m_folder.read("crontab"), header() + "0 1 * * 1 agent echo one \\%\n0 2 3 * * agent echo two\n");
    struct stat info { };
    ASSERT_EQ(::stat((m_folder.path() / "state" / "jobs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(m_table.Delete(1));
    EXPECT_EQ(m_table.Delete(1).code(), int(tw::winerror::ERROR_NOT_FOUND));
    // A new id is one above the highest in the table: with 1 deleted and 2 left, the next is 3.
    // Once the table is empty, numbering starts at 1 again.
    EXPECT_EQ(*m_table.Add(periodic(0, 1, 0, "three"), kNow), 3u);
    ASSERT_TRUE(m_table.Delete(3));
    ASSERT_TRUE(m_table.Delete(2));
    EXPECT_EQ(*m_table.Add(periodic(0, 1, 0, "again"), kNow), 1u);
}

// A change made under the table's lock removes the temporaries a killed
// change left beside the table and the crontab; a fresh one stays.
TEST_F(JobTableTest, AChangeRemovesTheTemporariesOfAKilledChange)
{
    using namespace std::chrono_literals;
    m_folder.makeFolder("state");
    const char* const stale[] = { "state/jobs.partial-Ab3dE9", "crontab.partial-x1Y2z3" };
    for (const char* name : stale) {
        m_folder.write(name, "job 1 0 1 0 1 secret");
        // The age is set after the write, since writing would make the file new again.
        ASSERT_TRUE(m_folder.setAge(name, 11min));
    }
    m_folder.write("crontab.partial-Fresh1", "being written");

    ASSERT_TRUE(m_table.Add(periodic(0, 1, 0, "run"), kNow));
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(m_folder.path() / "crontab.partial-Fresh1"));
}

// The first job on a machine where nothing is stored yet: the table's folder
// and the data folder above it are made, each private, and a table of a
// later run lists the job.
TEST_F(JobTableTest, TheFirstJobMakesTheTablesMissingFoldersPrivate)
{
    const std::filesystem::path data = m_folder.path() / "data";
    const JobTable first(data / "scheduler" / "jobs", m_folder.path() / "crontab", "agent", "/opt/run");
    EXPECT_TRUE(first.List(kNow)->empty());
    const auto added = first.Add(periodic(3600000, 0x1, 0, "echo first"), kNow);
    ASSERT_TRUE(added) << added.status().message();
    EXPECT_EQ(*added, 1u);
    for (const std::filesystem::path& made : { data, data / "scheduler" }) {
        struct stat info { };
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }

    // A second object shares no memory with the first, so the job it lists has to come from the
    // file.
    const JobTable later(data / "scheduler" / "jobs", m_folder.path() / "crontab", "agent", "/opt/run");
    const auto jobs = later.List(kNow);
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), 1u);
    EXPECT_EQ(jobs->front().command, "echo first");
}

TEST_F(JobTableTest, JobsThatRunOnceGetTheDateOfTheirFirstRun)
{
    struct Case {
        ScheduledJob job;
        std::uint32_t date;
        const char* dayFields;
    };
    ScheduledJob periodicWithoutDays = periodic(11 * kHour, 0, 0, "echo 100%");
    // The date is the first matching day whose time is still ahead of Thursday the 17th, 10:00.
    // 10:00:59.999 falls in the current minute and so moves to the 18th. With both masks set
    // either one may match: 0x8 with 0x1 picks today, a Thursday, over 1 January. The last job has
    // the periodic flag but no day, and is dated like the others.
    const Case cases[] = {
        { once(14 * kHour + 30 * 60000, 0, 0), 20261217, "30 14 17 12 *" }, // later today
        { once(9 * kHour, 0, 0), 20261218, "0 9 18 12 *" }, // passed: tomorrow
        { once(10 * kHour + 59999, 0, 0), 20261218, "0 10 18 12 *" }, // this minute: tomorrow
        { once(8 * kHour, 0x1, 0), 20261221, "0 8 21 12 *" }, // next Monday
        { once(8 * kHour, 0x8, 0), 20261224, "0 8 24 12 *" }, // Thursday, passed today
        { once(23 * kHour, 0x8, 0x1), 20261217, "0 23 17 12 *" }, // Thursday, today
        { once(0, 0, 0x40000000), 20261231, "0 0 31 12 *" },
        { once(0, 0, 0x1), 20270101, "0 0 1 1 *" },
        { periodicWithoutDays, 20261217, "0 11 17 12 *" },
    };
    std::string crontab = header();
    std::uint32_t id = 0;
    for (const Case& c : cases) {
        auto added = m_table.Add(c.job, kNow);
        ASSERT_TRUE(added) << c.dayFields;
        // Counting inside the check leaves id at the last job's number, which the deleting loop
        // below uses as its end.
        EXPECT_EQ(*added, ++id);
        crontab += std::string(c.dayFields) + ' ' + runnerWords(id) + '\n';
    }
    EXPECT_EQ(m_folder.read("crontab"), crontab);
    auto jobs = m_table.List(kNow);
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), std::size(cases));
    for (std::size_t i = 0; i < jobs->size(); ++i) {
        EXPECT_EQ((*jobs)[i].runDate, cases[i].date) << cases[i].dayFields;
        EXPECT_EQ((*jobs)[i].command, "echo 100%");
        EXPECT_EQ((*jobs)[i].flags & kRunsToday, cases[i].date == 20261217 ? kRunsToday : 0) << cases[i].dayFields;
    }
    std::string table = m_folder.read("state/jobs");
    // The fields are id, date, time, week mask, month mask, flags and command. 52200000 is 14:30
    // in milliseconds. Spaces separate the fields, so the command's own space is stored as %20 and
    // its percent sign as %25.
    EXPECT_NE(table.find("\nonce 1 20261217 52200000 0 0 8 echo%20100%25\n"), std::string::npos) << table;

    for (std::uint32_t each = 1; each <= id; ++each)
        ASSERT_TRUE(m_table.Delete(each));
    EXPECT_EQ(m_folder.read("crontab"), header());
    EXPECT_EQ(m_folder.read("state/jobs"), "TWJOBS 1\n");
}

TEST_F(JobTableTest, PeriodicJobsRunToday)
{
    struct Case {
        std::uint32_t time;
        std::uint8_t week;
        std::uint32_t month;
        bool today;
    };
    // One matching mask is enough: 0x10000 is bit 16, the 17th, so the third job runs today
    // although its week mask names Monday. The time counts too, as 9:00 has passed at kNow. The
    // last mask is the whole week without Thursday.
    const Case cases[] = {
        { 14 * kHour, 0x8, 0, true }, // Thursdays, later
        { 9 * kHour, 0x8, 0, false }, // Thursdays, passed
        { 14 * kHour, 0x1, 0x10000, true }, // the 17th
        { 14 * kHour, 0x7F & ~0x8, 0, false },
    };
    for (const Case& c : cases)
        ASSERT_TRUE(m_table.Add(periodic(c.time, c.week, c.month, "x"), kNow));
    auto jobs = m_table.List(kNow);
    ASSERT_TRUE(jobs);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(((*jobs)[i].flags & kRunsToday) != 0, cases[i].today) << i;
        EXPECT_EQ((*jobs)[i].runDate, 0u);
    }
}

TEST_F(JobTableTest, JobsCronCannotRunAreRefused)
{
    // A line break would end the crontab line and make the rest of the command a line of its own.
    // Bit 31 alone names day 32, which leaves the job no day to run on, whether it repeats or not.
    // Blanks alone count as an empty command.
    const std::pair<ScheduledJob, int> cases[] = {
        { periodic(0, 1, 0, "two\nlines"), int(tw::winerror::ERROR_INVALID_PARAMETER) },
        { periodic(0, 1, 0, "carriage\rreturn"), int(tw::winerror::ERROR_INVALID_PARAMETER) },
        { periodic(0, 0, 0x80000000, "day 32"), int(tw::winerror::ERROR_INVALID_PARAMETER) },
        { periodic(0, 1, 0, ""), int(tw::winerror::ERROR_INVALID_PARAMETER) },
        { periodic(0, 1, 0, " \t "), int(tw::winerror::ERROR_INVALID_PARAMETER) },
        { once(0, 0, 0x80000000), int(tw::winerror::ERROR_INVALID_PARAMETER) },
    };
    for (const auto& [job, code] : cases)
        EXPECT_EQ(m_table.Add(job, kNow).status().code(), code) << job.command;
    EXPECT_TRUE(m_table.List(kNow)->empty());
}

TEST_F(JobTableTest, DamagedTableIsReported)
{
    // The first text has a wrong format line; the second is a well-formed record without the
    // TWJOBS 1 line before it. Either way the whole table is refused.
    for (const char* text : { "OTHER\n", "job 1 0 1 0 1 cmd\n" }) {
        m_folder.write("state/jobs", text);
        EXPECT_EQ(m_table.List(kNow).status().code(), int(tw::winerror::ERROR_INVALID_DATA)) << text;
        EXPECT_EQ(m_table.Add(periodic(0, 1, 0, "c"), kNow).status().code(), int(tw::winerror::ERROR_INVALID_DATA));
        // Had Add gone on with an empty list, this text would have been replaced by the new job.
        EXPECT_EQ(m_folder.read("state/jobs"), text);
    }
}

// A table that is there but whose reading fails (here a link to its own
// folder, which opens but gives a read error) is not taken for an empty one:
// a change would write its one job over every stored job.
TEST_F(JobTableTest, ATableThatCannotBeReadIsNotWrittenOver)
{
    ASSERT_TRUE(m_table.Add(periodic(0, 1, 0, "kept"), kNow));
    const std::filesystem::path table = m_folder.path() / "state" / "jobs";
    const std::filesystem::path moved = m_folder.path() / "state" / "jobs.kept";
    std::filesystem::rename(table, moved);
    std::filesystem::create_directory_symlink(table.parent_path(), table);

    EXPECT_FALSE(m_table.List(kNow));
    EXPECT_FALSE(m_table.Add(periodic(0, 1, 0, "new"), kNow));
    EXPECT_FALSE(m_table.Delete(1));
    // Still the link, so no new table was put in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(table));
    EXPECT_EQ(m_folder.read("crontab"), header() + "0 0 * * 1 agent kept\n");
}

// A change whose crontab cannot be written (here a folder stands at its
// name) puts back the table it wrote first: the failed call leaves no job
// listed that cron was never given, nor takes one away from the list.
TEST_F(JobTableTest, AChangeWhoseCrontabFailsLeavesTheTableAsItWas)
{
    ASSERT_TRUE(m_table.Add(periodic(0, 1, 0, "kept"), kNow));
    const std::string table = m_folder.read("state/jobs");
    const std::filesystem::path crontab = m_folder.path() / "crontab";
    std::filesystem::rename(crontab, m_folder.path() / "crontab.kept");
    // The inner folder makes crontab a non-empty folder, which a file cannot be renamed onto and
    // which cannot be removed as an empty one.
    std::filesystem::create_directories(crontab / "in-the-way");

    EXPECT_FALSE(m_table.Add(periodic(0, 2, 0, "new"), kNow));
    EXPECT_EQ(m_folder.read("state/jobs"), table);
    EXPECT_FALSE(m_table.Delete(1));
    EXPECT_EQ(m_folder.read("state/jobs"), table);
    const auto listed = m_table.List(kNow);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front().command, "kept");
}

TEST_F(JobTableTest, ADamagedLineLeavesTheOtherJobsListedAndIsKept)
{
    // The first six have, in order, an id that is no number, a one-time job with date 0, missing
    // fields, an empty command, an unencoded space and an escape cut short.
    const std::string damaged[] = {
        "job x 1 2 3 4 cmd",
        "once 1 0 0 1 0 0 cmd",
        "once 1 1 2 3",
        "job 2 0 1 0 1 ", // an empty command, as the table once took it
        "job 3 0 1 0 1 two words",
        "job 4 0 1 0 1 bad%2",
        // Repeats on no day that exists (day 32, a week-day bit past Sunday),
        // as the table once took them: cron would run them every day.
        "job 5 0 0 2147483648 1 day-32",
        "job 6 0 128 0 1 day-8-of-the-week",
    };
    std::string text = "TWJOBS 1\njob 7 3600000 1 0 1 first\n";
    for (const std::string& line : damaged)
        text += line + '\n';
    text += "\njob 9 7200000 1 0 1 last\n";
    m_folder.write("state/jobs", text);

    auto jobs = m_table.List(kNow);
    ASSERT_TRUE(jobs) << jobs.status().message();
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0].command, "first");
    EXPECT_EQ((*jobs)[1].command, "last");

    ASSERT_EQ(*m_table.Add(periodic(0, 1, 0, "added"), kNow), 10u);
    ASSERT_TRUE(m_table.Delete(7));
    std::string kept = "TWJOBS 1\n";
    for (const std::string& line : damaged)
        kept += line + '\n';
    // After two changes the damaged lines are still there word for word, while the blank line is
    // gone. The crontab is made from the readable jobs alone.
    EXPECT_EQ(m_folder.read("state/jobs"), kept + "job 9 7200000 1 0 1 last\njob 10 0 1 0 1 added\n");
    EXPECT_EQ(m_folder.read("crontab"), header() + "0 2 * * 1 agent last\n0 0 * * 1 agent added\n");
}

TEST_F(JobTableTest, CronRunsTheCommandAsGiven)
{
    struct Case {
        const char* command;
        const char* field; // as the crontab line holds it
    };
    // A backslash is doubled and a percent sign gets one in front: x\%y becomes x\\\%y, two for
    // the backslash given and one for the percent sign.
    const Case cases[] = {
        { "a\\b", "a\\\\b" },
        { "x\\%y", "x\\\\\\%y" },
        { "date +%H:%M", "date +\\%H:\\%M" },
        { "printf '\\\\%%\\n'", "printf '\\\\\\\\\\%\\%\\\\n'" },
        { "trailing\\", "trailing\\\\" },
        { "\\\\server\\share", "\\\\\\\\server\\\\share" },
        { "100%", "100\\%" },
    };
    const std::string prefix = "0 0 * * 1 agent ";
    for (const Case& c : cases) {
        const std::string line = m_table.CrontabLine(periodic(0, 1, 0, c.command));
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        const std::string field = line.substr(prefix.size());
        EXPECT_EQ(field, c.field) << c.command;
        // Decoding the field as cron does must give the command back. Cron ends a command at an
        // unescaped percent sign and feeds it the rest as standard input, so a missed escape would
        // show up in input.
        const cron_command::CronCommand run = cron_command::asCronRunsIt(field);
        EXPECT_EQ(run.command, c.command) << field;
        EXPECT_EQ(run.input, "") << field;
    }
    // The runner's line quotes the paths for /bin/sh; cron reads them back too.
    const JobTable odd(m_folder.path() / "a\\b%c" / "jobs", m_folder.path() / "crontab", "agent", "/opt/r\\un%");
    ScheduledJob job = once(14 * kHour, 0, 0);
    // This job is not added to a table, so the date and id that Add would assign are filled in by
    // hand.
    job.runDate = 20261217;
    job.id = 5;
    const std::string line = odd.CrontabLine(job);
    const std::string words = line.substr(line.find("agent ") + 6);
    // Reading back undoes cron's escapes alone; the single quotes remain for the shell to remove.
    EXPECT_EQ(cron_command::asCronRunsIt(words).command,
        "'/opt/r\\un%' '" + (m_folder.path() / "a\\b%c" / "jobs").string() + "' '"
            + (m_folder.path() / "crontab").string() + "' 5");
}

} // namespace job_table_test
