/*
 * Checks how a StatusReportStore keeps the lines of each session and joins them into a summary for
 * all sessions. The store takes its time from a callback that reads m_now, so a test moves the
 * clock by changing that member. Saving goes through a helper that stamps the session's time
 * before it stores lines.
 */
#include "authserver/StatusReportStore.h"

#include <gtest/gtest.h>

namespace tw::authserver {
namespace status_report_store_test {

// 2013-02-07 17:53:23 UTC; ctest runs with TZ=UTC.
constexpr std::time_t kTime = 1360259603;

class StatusReportStoreTest : public ::testing::Test {
protected:
    // With no lines SaveReport is not called: only the report time changes.
    void save(std::uint32_t session, const std::vector<std::string>& lines)
    {
        m_store.SetReportTime(session);
        if (!lines.empty())
            m_store.SaveReport(session, lines);
    }

    std::time_t m_now = kTime;
    StatusReportStore m_store { [this] { return m_now; } };
};

TEST_F(StatusReportStoreTest, SessionNumbersCountFromOne)
{
    EXPECT_EQ(m_store.NewSessionId(), 1u);
    EXPECT_EQ(m_store.NewSessionId(), 2u);
}

TEST_F(StatusReportStoreTest, SummaryIsTheLeadingRunOfTenLines)
{
    // The 201 line ends the leading run, so the later 101 d is in the report but not in the
    // summary.
    save(1, { "101 a", "102 b", "201 c", "101 d" });
    EXPECT_EQ(
        m_store.GetSummary(), (std::vector<std::string> { "100 1", "101 a", "102 b", "110 2013-02-07 17:53:23", "@" }));
    EXPECT_EQ(m_store.GetReport(1),
        (std::vector<std::string> { "101 a", "102 b", "201 c", "101 d", "110 2013-02-07 17:53:23" }));
}

TEST_F(StatusReportStoreTest, ReportWithoutLeadingTenLineHasAnEmptySummary)
{
    save(4, { "201 c", "101 a" });
    EXPECT_EQ(m_store.GetSummary(), (std::vector<std::string> { "100 4", "110 2013-02-07 17:53:23", "@" }));
}

TEST_F(StatusReportStoreTest, NoReportsNoSummary)
{
    // A time without lines makes no summary entry.
    save(1, {});
    EXPECT_TRUE(m_store.GetSummary().empty());
}

TEST_F(StatusReportStoreTest, SummaryOrderFollowsTheGroups)
{
    save(16, { "101 x" });
    save(1, { "101 x" });
    save(2, { "101 x" });
    save(3, { "101 x" });
    // A second save for session 2 neither adds an entry nor moves it ahead of 3.
    save(2, { "101 y" });
    std::vector<std::string> order;
    for (const std::string& line : m_store.GetSummary())
        if (line.rfind("100 ", 0) == 0)
            order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string> { "100 3", "100 2", "100 1", "100 16" }));
}

TEST_F(StatusReportStoreTest, EmptySaveKeepsTheLinesAndMovesTheTime)
{
    save(7, { "101 a", "301 b" });
    m_now = kTime + 60;
    save(7, {});
    EXPECT_EQ(m_store.GetReport(7), (std::vector<std::string> { "101 a", "301 b", "110 2013-02-07 17:54:23" }));
}

TEST_F(StatusReportStoreTest, RemovedSessionIsGone)
{
    save(7, { "101 a" });
    save(8, { "101 b" });
    m_store.RemoveSession(7);
    EXPECT_TRUE(m_store.GetReport(7).empty());
    EXPECT_EQ(m_store.GetSummary().front(), "100 8");
    // The four are 100 8, 101 b, the 110 time line and the closing @.
    EXPECT_EQ(m_store.GetSummary().size(), 4u);
}

TEST_F(StatusReportStoreTest, NeverSavedSessionHasNoReport)
{
    EXPECT_TRUE(m_store.GetReport(99).empty());
}

} // namespace status_report_store_test
} // namespace tw::authserver
