// The Agent Connections display: each agent's lines replace its rows.

#include "console/display/CDspConnectionsFormat.h"

#include "console/agentlinks/AgentLinesReply.h"
#include "console/display/CellPools.h"
#include "console/display/tests/FormatCells.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_connections_format_test {

using connections::CAgentLinesReply;
using namespace Qt::StringLiterals;

class CDspConnectionsFormatTest : public ::testing::Test {
protected:
    void Feed(std::uint32_t agent, const QStringList& lines, bool error = false)
    {
        // With two agents in the view, the valid numbers are 0 and 1. The name follows from the
        // number, so the first cell tells whose row it is.
        DspReplyContext context;
        context.agentCount = 2;
        context.agentName = QStringLiteral("srv%1").arg(agent);
        CAgentLinesReply reply;
        reply.connection = agent;
        reply.error = error;
        reply.lines = lines;
        test::Feed(m_format, context, reply);
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int cell = 0; cell < 7; ++cell)
            cells.append(m_format.GetCellText(row, cell).toString());
        return cells;
    }

    // Declared before the format, so the lock is taken before the format is built and released
    // after it is destroyed.
    CellPoolLock m_lock;
    CDspConnectionsFormat m_format;
};

TEST_F(CDspConnectionsFormatTest, EachLineIsARow)
{
    // Fields are reordered on the way to the cells: the address goes to cell 2, the second field
    // to cell 1, the sixth to cell 4 with its month in capitals, and the fifth, in seconds, to
    // cell 5. 86399 is one second short of a day, so the two lines show both forms of the idle
    // time.
    Feed(0,
        { u"10.0.0.5^CONSOLE1 (admin)^operator^3^86399^19-Dec-2026 09:30:15^40001^Machines - 1"_s,
            u"10.0.0.6^WS2^guest^4^86400^01-jan-2026 00:00:00^40002^Events^extra"_s });
    ASSERT_EQ(m_format.GetRowCount(), 2);
    EXPECT_EQ(Row(0),
        (QStringList { u"srv0"_s, u"CONSOLE1 (admin)"_s, u"10.0.0.5"_s, u"operator"_s, u"19-DEC-2026 09:30:15"_s,
            u"23:59:59"_s, u"Machines - 1"_s }));
    EXPECT_EQ(Row(1)[5], u"1 00:00:00"_s);
    EXPECT_EQ(Row(1)[4], u"01-JAN-2026 00:00:00"_s);
    EXPECT_EQ(Row(1)[6], u"Events"_s) << "fields past the eighth are dropped";
}

TEST_F(CDspConnectionsFormatTest, ShortLinesAndReplacedOrFailedAgents)
{
    // Missing fields leave their cells empty, except the idle time, which reads as zero.
    Feed(1, { u"just an address"_s, u"a^b^c^d^soon"_s });
    ASSERT_EQ(m_format.GetRowCount(), 2);
    EXPECT_EQ(Row(0),
        (QStringList { u"srv1"_s, QString(), u"just an address"_s, QString(), QString(), u"00:00:00"_s, QString() }));
    EXPECT_EQ(Row(1)[5], u"00:00:00"_s) << "an idle field that is no number";

    Feed(0, { u"x^y^z^1^5^t^2^w"_s });
    EXPECT_EQ(m_format.GetRowCount(), 3);
    // Agent 1 had two rows and now sends one line, so three rows become two. Agent 0's row stays,
    // and 65 seconds shows as 00:01:05.
    Feed(1, { u"n^m^o^1^65^t^2^w"_s });
    ASSERT_EQ(m_format.GetRowCount(), 2) << "agent 1's rows replaced";
    EXPECT_EQ(Row(1)[5], u"00:01:05"_s);
    Feed(1, {}, true);
    ASSERT_EQ(m_format.GetRowCount(), 1) << "an error leaves the agent without rows";
    EXPECT_EQ(Row(0)[0], u"srv0"_s);
}

} // namespace cdsp_connections_format_test
} // namespace tw::display
