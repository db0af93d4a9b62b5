/*
 * Checks the record texts directly, then adding, listing and deleting through a JobTable whose
 * paths lie in a temporary folder. Each table test makes a folder of its own, so its job ids start
 * at 1 and no test sees another's jobs. Failures are checked by the call name at the start of the
 * text and the error number at its end.
 */
#include "agentmodule/src/jobs/ScheduledJobs.h"

#include <gtest/gtest.h>

#include <ctime>

#include "testing/TempFolder.h"

namespace tw::quenra::jobs {
namespace scheduled_jobs_test {

using tw::scheduler::ScheduledJob;

// Gives the first field with that key. "(none)" tells a missing field from one that is present but
// empty. A value that is not a string makes std::get throw, which fails the test.
std::string field(const Record& record, const std::string& key)
{
    for (const Field& each : record) {
        if (each.key == key)
            return std::get<std::string>(each.value);
    }
    return "(none)";
}

TEST(ScheduledJobsTest, JobRecordTexts)
{
    struct Case {
        std::uint32_t time;
        std::uint8_t week;
        std::uint32_t month;
        std::uint8_t flags;
        const char* jobTime;
        const char* days;
        const char* weekDays;
        const char* flagWords;
    };
    // In the second case 0x41 has bits 0 and 6 set, hence Monday and Sunday. The last case has the
    // flag 0x08, which has no word, so its text is empty.
    const Case cases[] = {
        { 12 * 3600000, 0, 0x80000001, 0, "12:00 PM", "1, 32", "", "" },
        { 3600000, 0x41, 0, 0x11, "01:00 AM", "", "Monday, Sunday", "Run periodically, Non-interactive" },
        { 0, 0x7F, 0, 0x06, "00:00 AM", "", "Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday",
            "Error, Today" },
        { 14 * 3600000 + 30 * 60000, 0, 0x6, 0x08, "14:30 PM", "2, 3", "", "" },
    };
    for (const Case& c : cases) {
        ScheduledJob job;
        job.time = c.time;
        job.daysOfWeek = c.week;
        job.daysOfMonth = c.month;
        job.flags = c.flags;
        job.command = "cmd";
        const Record record = JobRecord(job, "HOST");
        EXPECT_EQ(field(record, "JobTime"), c.jobTime);
        EXPECT_EQ(field(record, "DaysOfMonth"), c.days);
        EXPECT_EQ(field(record, "DaysOfWeek"), c.weekDays);
        EXPECT_EQ(field(record, "Flags"), c.flagWords);
        EXPECT_EQ(field(record, "Command"), "cmd");
        EXPECT_EQ(field(record, "Server"), "HOST");
    }
}

TEST(ScheduledJobsTest, AddListAndDeleteThroughTheTable)
{
    tw::testsupport::TempFolder folder("tw-quenra-jobs");
    const tw::scheduler::JobTable table(folder.path() / "jobs", folder.path() / "crontab", "agent", "/opt/run");
    std::string error;
    // Weekly on the day after tomorrow, so that the listing never marks it
    // "Today", whenever the test runs (bit 0 is Monday).
    const std::time_t now = std::time(nullptr);
    std::tm clock {};
    ::localtime_r(&now, &clock);
    // tm_wday counts from Sunday as 0; adding 6 modulo 7 makes Monday 0, and 2 more gives the day
    // after tomorrow. On a Sunday: 0 becomes 6, then 8 % 7 = 1, Tuesday. Two days ahead still
    // holds if midnight passes during the test.
    const int weekday = ((clock.tm_wday + 6) % 7 + 2) % 7;
    // The space before the time checks that leading blanks are skipped. The last two values are
    // interactive "0" and periodically "1", which give the two flag words expected below.
    JobArguments arguments { "", "backup.sh", " 3600000", std::to_string(1 << weekday), "0", "0", "1" };
    ASSERT_TRUE(AddJob(table, arguments, "HOST", error));
    EXPECT_EQ(error, "Created job id 1");
    // The text is \\host: leading backslashes and another letter case must still match this
    // computer's name.
    arguments.server = "\\\\host";
    ASSERT_TRUE(AddJob(table, arguments, "HOST", error));
    EXPECT_EQ(error, "Created job id 2");

    JobListing local = AllScheduledJobs(table, "0", "HOST");
    EXPECT_TRUE(local.systems.empty());
    ASSERT_EQ(local.jobs.size(), 2u);
    EXPECT_EQ(local.jobs[0].key, "1");
    EXPECT_EQ(field(local.jobs[0].fields, "Server"), "");
    EXPECT_EQ(field(local.jobs[0].fields, "Flags"), "Run periodically, Non-interactive");
    JobListing all = AllScheduledJobs(table, "1", "HOST");
    EXPECT_EQ(all.systems, std::vector<std::string> { "HOST" });
    EXPECT_EQ(field(all.jobs[1].fields, "Server"), "HOST");

    // A marker text, to show that a successful delete leaves `error` alone.
    error = "old";
    EXPECT_TRUE(DeleteJob(table, "", "2", "HOST", error));
    EXPECT_EQ(error, "old");
    // Job 2 is already gone, so the same call now fails with 1168.
    EXPECT_FALSE(DeleteJob(table, "", "2", "HOST", error));
    EXPECT_EQ(error, "NetScheduleJobDel(): Element not found.  (1168)");
    // Job 1 still exists, so this failure comes from the computer name and not from a missing id.
    EXPECT_FALSE(DeleteJob(table, "OTHER", "1", "HOST", error));
    EXPECT_TRUE(error.starts_with("NetScheduleJobDel(): ")) << error;
    EXPECT_TRUE(error.ends_with("(53)")) << error;
}

TEST(ScheduledJobsTest, AnIdBeyondThirtyTwoBitsDeletesNoJobOnItsLowBits)
{
    tw::testsupport::TempFolder folder("tw-quenra-jobs");
    const tw::scheduler::JobTable table(folder.path() / "jobs", folder.path() / "crontab", "agent", "/opt/run");
    std::string error;
    const JobArguments arguments { "", "backup.sh", "3600000", "1", "0", "0", "1" };
    ASSERT_TRUE(AddJob(table, arguments, "HOST", error));
    ASSERT_EQ(error, "Created job id 1");
    // Both numbers have 1 as their low 32 bits: 4294967297 is 2^32 + 1, and -4294967295 is -2^32 +
    // 1. Cut instead of clamped, either would delete job 1.
    for (const char* id : { "4294967297", "-4294967295" }) {
        EXPECT_FALSE(DeleteJob(table, "", id, "HOST", error)) << id;
        EXPECT_EQ(error, "NetScheduleJobDel(): Element not found.  (1168)") << id;
        EXPECT_EQ(AllScheduledJobs(table, "0", "HOST").jobs.size(), 1u) << id;
    }
}

TEST(ScheduledJobsTest, JobsThatRunOnceAreListedWithTheirFlags)
{
    tw::testsupport::TempFolder folder("tw-quenra-jobs");
    const tw::scheduler::JobTable table(folder.path() / "jobs", folder.path() / "crontab", "agent", "/opt/run");
    std::string error;
    // The current date at 23:59, and next Monday at midnight.
    ASSERT_TRUE(AddJob(table, { "", "now", "86340000", "0", "0", "1", "0" }, "HOST", error));
    EXPECT_EQ(error, "Created job id 1");
    // Weekday mask 1 is Monday. With a day given, kAddCurrentDate must not be set, and interactive
    // "0" leaves kNonInteractive as the only flag.
    ASSERT_TRUE(AddJob(table, { "", "once", "0", "1", "0", "0", "0" }, "HOST", error));
    EXPECT_EQ(error, "Created job id 2");

    auto stored = table.List(std::time(nullptr));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    // kRunsToday depends on the clock, so it is masked out before comparing.
    EXPECT_EQ((*stored)[0].flags & ~tw::scheduler::kRunsToday, tw::scheduler::kAddCurrentDate);
    // A job added without a day must have been given a date to run on.
    EXPECT_NE((*stored)[0].runDate, 0u);
    EXPECT_EQ((*stored)[1].flags, tw::scheduler::kNonInteractive);

    const JobListing listing = AllScheduledJobs(table, "0", "HOST");
    ASSERT_EQ(listing.jobs.size(), 2u);
    // Today unless the minute of 23:59 has come.
    const bool today = ((*stored)[0].flags & tw::scheduler::kRunsToday) != 0;
    EXPECT_EQ(field(listing.jobs[0].fields, "Flags"), today ? "Today" : "");
    EXPECT_EQ(field(listing.jobs[0].fields, "JobTime"), "23:59 PM");
    EXPECT_EQ(field(listing.jobs[1].fields, "Flags"), "Non-interactive");
    EXPECT_EQ(field(listing.jobs[1].fields, "DaysOfWeek"), "Monday");
    EXPECT_TRUE(DeleteJob(table, "", "1", "HOST", error));
    EXPECT_TRUE(DeleteJob(table, "", "2", "HOST", error));
}

TEST(ScheduledJobsTest, JobsTheSchedulerCannotRunFailWithTheirText)
{
    tw::testsupport::TempFolder folder("tw-quenra-jobs");
    const tw::scheduler::JobTable table(folder.path() / "jobs", folder.path() / "crontab", "agent", "/opt/run");
    std::string error;
    // The table refuses the first two with 87: a line break in the command, and 2147483648, which
    // is bit 31 and so day 32. The third fails with 53 in AddJob's own server check.
    const std::pair<JobArguments, const char*> cases[] = {
        { { "", "two\nlines", "0", "1", "0", "1", "1" }, "(87)" },
        { { "", "day 32", "0", "0", "2147483648", "1", "0" }, "(87)" },
        { { "OTHER", "x", "0", "1", "0", "1", "1" }, "(53)" },
    };
    for (const auto& [arguments, code] : cases) {
        EXPECT_FALSE(AddJob(table, arguments, "HOST", error)) << arguments.command;
        EXPECT_TRUE(error.starts_with("NetScheduleJobAdd(): ")) << error;
        EXPECT_TRUE(error.ends_with(code)) << error;
    }
    // A refused job must leave nothing in the table.
    EXPECT_TRUE(AllScheduledJobs(table, "0", "HOST").jobs.empty());
}

} // namespace scheduled_jobs_test
} // namespace tw::quenra::jobs
