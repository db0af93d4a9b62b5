#include "platform/scheduler/JobTable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"

namespace job_table_test {

using namespace tw::scheduler;
using tw::testsupport::TempFolder;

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
    TempFolder m_folder { "tw-scheduler" };
    JobTable m_table { m_folder.path() / "state" / "jobs", m_folder.path() / "crontab", "agent" };
};

TEST_F(JobTableTest, CrontabLinesFromMasksAndTimes)
{
    struct Case {
        ScheduledJob job;
        const char* line;
    };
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
    EXPECT_TRUE(m_table.List()->empty());
    ASSERT_EQ(*m_table.Add(periodic(3600000, 0x1, 0, "echo one %")), 1u);
    ScheduledJob second = periodic(7200000, 0, 0x4, "echo two");
    second.flags |= kNonInteractive;
    ASSERT_EQ(*m_table.Add(second), 2u);

    auto jobs = m_table.List();
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0].command, "echo one %");
    EXPECT_EQ((*jobs)[1].flags, kRunPeriodically | kNonInteractive);
    EXPECT_EQ((*jobs)[1].daysOfMonth, 0x4u);
    EXPECT_EQ(m_folder.read("crontab"),
        "# The jobs of the Tarnwell scheduler, written from " + (m_folder.path() / "state" / "jobs").string()
            + "; changes here are lost.\nSHELL=/bin/sh\n0 1 * * 1 agent echo one \\%\n0 2 3 * * agent echo two\n");
    struct stat info { };
    ASSERT_EQ(::stat((m_folder.path() / "state" / "jobs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(m_table.Delete(1));
    EXPECT_EQ(m_table.Delete(1).code(), int(tw::winerror::ERROR_NOT_FOUND));
    EXPECT_EQ(*m_table.Add(periodic(0, 1, 0, "three")), 3u);
    ASSERT_TRUE(m_table.Delete(3));
    ASSERT_TRUE(m_table.Delete(2));
    EXPECT_EQ(*m_table.Add(periodic(0, 1, 0, "again")), 1u);
}

TEST_F(JobTableTest, JobsCronCannotRunAreRefused)
{
    ScheduledJob today = periodic(0, 0, 0, "now");
    today.flags = kAddCurrentDate;
    ScheduledJob once = periodic(0, 1, 0, "once");
    once.flags = 0;
    const std::pair<ScheduledJob, int> cases[] = {
        { today, int(tw::winerror::ERROR_NOT_SUPPORTED) },
        { once, int(tw::winerror::ERROR_NOT_SUPPORTED) },
        { periodic(0, 1, 0, "two\nlines"), int(tw::winerror::ERROR_INVALID_PARAMETER) },
    };
    for (const auto& [job, code] : cases)
        EXPECT_EQ(m_table.Add(job).status().code(), code) << job.command;
    EXPECT_TRUE(m_table.List()->empty());
}

TEST_F(JobTableTest, DamagedTableIsReported)
{
    m_folder.write("state/jobs", "TWJOBS 1\njob x 1 2 3 4 cmd\n");
    EXPECT_EQ(m_table.List().status().code(), int(tw::winerror::ERROR_INVALID_DATA));
    EXPECT_EQ(m_table.Add(periodic(0, 1, 0, "c")).status().code(), int(tw::winerror::ERROR_INVALID_DATA));
    m_folder.write("state/jobs", "OTHER\n");
    EXPECT_FALSE(m_table.List());
}

} // namespace job_table_test
