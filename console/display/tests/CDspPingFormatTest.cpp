// The Ping display: statuses, colours, the time since the last reply and the
// average's history.

#include "console/display/CDspPingFormat.h"

#include "console/agentlinks/PingReply.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/display/CellPools.h"
#include "console/display/tests/FormatCells.h"
#include "console/tools/PingSettings.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_ping_format_test {

using connections::CPingReply;
using namespace Qt::StringLiterals;

// The fixed clock starts here, so the seconds a test expects are exact differences from this
// moment, whatever the machine's own time.
const QDateTime kStart(QDate(2024, 5, 6), QTime(7, 8, 9));

class CDspPingFormatTest : public ::testing::Test {
protected:
    // Reply makes records of agent 1. Agents count from 0, so the format needs a count of at least
    // 2 to take them. The call also starts the time since the last reply, which counts from here
    // until something is received.
    CDspPingFormatTest() { m_format.SetAgentCount(2); }

    // Builds a ping of four requests. The received count must be 0 to 4, because lost is the
    // unsigned difference 4 - received. The times are 12, 3 and 40 ms when something came back and
    // 0 otherwise. Timeouts are passed separately and need not equal lost: (2, 1) gives two lost
    // but one timed out.
    static std::unique_ptr<CPingReply> Reply(std::uint32_t received, std::uint32_t timeouts, const char* error = "")
    {
        auto made = std::make_unique<CPingReply>();
        CPingReply& reply = *made;
        reply.context = 1;
        reply.dottedAddress = u"127.0.0.1"_s;
        reply.description = u"the local agent"_s;
        reply.target = u"localhost"_s;
        reply.errorText = QString::fromLatin1(error);
        reply.requests = 4;
        reply.received = received;
        reply.timeOuts = timeouts;
        reply.lost = 4 - received;
        reply.averageTime = received > 0 ? 12 : 0;
        reply.minimumTime = received > 0 ? 3 : 0;
        reply.maximumTime = received > 0 ? 40 : 0;
        return made;
    }
    // The context says two agents even after a test has lowered the format's own count with
    // SetAgentCount, so the two can disagree on purpose.
    void Feed(const CPingReply& reply)
    {
        DspReplyContext context;
        context.agentCount = 2;
        context.agentName = u"local"_s;
        test::Feed(m_format, context, reply);
    }
    QString Cell(int cell) const { return m_format.GetCellText(0, cell).toString(); }

    // Declared first and so destroyed last: the cell pools stay locked while the format below
    // fills its cells and while it destroys them.
    CellPoolLock m_lock;
    definitions::test::FixedClock m_clock { kStart };
    tools::CPingSettings m_settings;
    // Comes after the clock and the settings it is built with. Tests change both of them later and
    // expect the format to follow.
    CDspPingFormat m_format { m_clock, m_settings };
};

TEST_F(CDspPingFormatTest, StatusesOfFourRequests)
{
    // In this table the timeouts are told when received and timed out make up the four requests: 3
    // + 1 do, 2 + 1 do not and give a plain OK. An error text is added to OK if something was
    // received and stands alone if nothing was.
    const struct {
        std::uint32_t received;
        std::uint32_t timeouts;
        const char* error;
        const char* status;
    } cases[] = {
        { 4, 0, "", "OK" },
        { 3, 1, "", "OK (1/4 timeouts)" },
        { 2, 1, "", "OK" },
        { 2, 1, "host unreachable", "OK + Error: host unreachable" },
        { 0, 4, "timed out", "Error: timed out" },
    };
    for (const auto& c : cases) {
        // Agent and target are the same in each round, so the new reply replaces the row and the
        // count stays 1.
        Feed(*Reply(c.received, c.timeouts, c.error));
        ASSERT_EQ(m_format.GetRowCount(), 1);
        EXPECT_EQ(Cell(7), QString::fromLatin1(c.status)) << c.status;
        const CDspEntry* entry = m_format.GetRowEntry(0);
        // A reply with nothing received colours the row; -1 stands for a colour that is not set.
        EXPECT_EQ(entry->GetBackColour(), c.received == 0 ? 0x0000FF : -1) << c.status;
        EXPECT_EQ(entry->GetTextColour(), c.received == 0 ? 0xFFFFFF : -1) << c.status;
    }
    // The option takes effect on the next reply, so it is changed before feeding.
    m_settings.highlight = false;
    Feed(*Reply(0, 4, "timed out"));
    EXPECT_EQ(m_format.GetRowEntry(0)->GetBackColour(), -1) << "not highlighted with the option off";
}

TEST_F(CDspPingFormatTest, CellsAndTheTimeSinceTheLastReply)
{
    Feed(*Reply(4, 0));
    // Cell 7, the status, is left out because the test above covers it. Cell 11 repeats the
    // average of cell 5 and carries its history.
    test::ExpectCellTexts(m_format, 0,
        { { 0, u"local"_s }, { 1, u"localhost"_s }, { 2, u"127.0.0.1"_s }, { 3, u"3 ms"_s }, { 4, u"40 ms"_s },
            { 5, u"12 ms"_s }, { 6, u"0"_s }, { 8, u"0"_s }, { 9, u"0"_s }, { 10, u"the local agent"_s },
            { 11, u"12 ms"_s } });
    EXPECT_EQ(m_format.GetRowEntry(0)->GetCell(5)->GetNumber(), 12u);
    const CHistoryRing* ring = m_format.GetRowEntry(0)->GetCell(11)->GetHistory();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ((*ring)[4], 12u) << "the leading number of \"12 ms\"";

    // Nothing is received this time, so the last reply stays at kStart and the cell shows the 1234
    // seconds with a thousands separator.
    m_clock.Set(kStart.addSecs(1234));
    Feed(*Reply(0, 4, "timed out"));
    EXPECT_EQ(Cell(9), u"1,234"_s) << "counting from the last reply";
    // The pointer was taken from the first reply's entry. Reading 2 through it after the second
    // reply shows that the same ring went on being filled.
    EXPECT_EQ((*ring)[1], 2u) << "the ring of the row's key stays";
    // The clock has not moved since the last feed, so a restarted count must read 0.
    m_format.SetAgentCount(2);
    Feed(*Reply(0, 4, "timed out"));
    EXPECT_EQ(Cell(9), u"0"_s) << "counting from when the agents were set";
}

TEST_F(CDspPingFormatTest, TheTimeSinceTheLastReplyIgnoresTheClockBeingSet)
{
    Feed(*Reply(4, 0));
    m_clock.Set(kStart.addSecs(30));
    // Set above lets 30 seconds pass, while Step changes the time of day alone. The steps add up:
    // first the clock is an hour behind, then an hour ahead, and the cell must stay at 30 both
    // times.
    for (const qint64 step : { -3600, 7200 }) {
        m_clock.Step(m_clock.now().addSecs(step));
        Feed(*Reply(0, 4, "timed out"));
        EXPECT_EQ(Cell(9), u"30"_s) << step;
    }
}

TEST_F(CDspPingFormatTest, ErrorsAndAgentsPastTheLastReplyTimes)
{
    Feed(*Reply(4, 0));
    const auto error = Reply(0, 0, "no address");
    // The flag makes this an error record, not the text: a reply with an error text but no flag
    // keeps its row, as the status test shows.
    error->error = true;
    Feed(*error);
    EXPECT_EQ(m_format.GetRowCount(), 0) << "an error record leaves no row";

    Feed(*Reply(4, 0));
    m_format.SetAgentCount(1);
    // If it were taken, this reply would change the status to "OK (1/4 timeouts)", so the old "OK"
    // proves it was dropped.
    Feed(*Reply(3, 1));
    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(Cell(7), u"OK"_s) << "agent 1 is past the times: its reply was dropped";
}

} // namespace cdsp_ping_format_test
} // namespace tw::display
