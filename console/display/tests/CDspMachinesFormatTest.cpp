// The Machines display: one entry per agent, refilled by every reply and by
// connection status records.

#include "console/display/CDspMachinesFormat.h"

#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/display/CellPools.h"
#include "console/display/DspTimeTexts.h"
#include "console/display/tests/FormatCells.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_machines_format_test {

using connections::CMachineInfoReply;
using namespace Qt::StringLiterals;

class CDspMachinesFormatTest : public ::testing::Test {
protected:
    CDspMachinesFormatTest()
    {
        // Three agents make 0 to 2 the valid numbers.
        m_context.agentCount = 3;
        m_context.agentName = u"web1"_s;
    }

    static std::unique_ptr<CMachineInfoReply> Reply()
    {
        auto made = std::make_unique<CMachineInfoReply>();
        CMachineInfoReply& reply = *made;
        reply.connection = 1;
        // The spaces and tab at the end of the first text are there to be trimmed from cell 3.
        reply.systemInfo = { u"Debian 12 (Linux 6.1)  \t"_s, u"x86_64, 4 processors"_s, u"Tarnwell agent 0.1.0"_s,
            u"unix mode, type 30008004, service running"_s };
        reply.buildDate = u"Dec 19 2026"_s;
        reply.computer = u"WEB1"_s;
        reply.timeZone = u"UTC (+0000)"_s;
        // Year, month, day, hour, minute, second and milliseconds, of which cell 5 shows the time
        // down to the seconds.
        reply.types = { 2026, 12, 19, 9, 30, 15, 250 };
        reply.elapsedSeconds = 1;
        reply.elapsedMilliseconds = 234;
        reply.count1 = 1;
        reply.count2 = 0;
        reply.count3 = 9;
        return made;
    }
    QString Cell(int cell, int row = 0) const { return m_format.GetCellText(row, cell).toString(); }
    void Feed(const CMachineInfoReply& reply) { test::Feed(m_format, m_context, reply); }

    CellPoolLock m_lock;
    DspReplyContext m_context;
    // The function given to the format turns an agent's name into the text of cell 13. It knows
    // "web1" and returns an empty string for other names.
    CDspMachinesFormat m_format { [](const QString& name) { return name == u"web1" ? u"front end"_s : QString(); } };
};

TEST_F(CDspMachinesFormatTest, AReplyFillsTheAgentsEntry)
{
    Feed(*Reply());
    ASSERT_EQ(m_format.GetRowCount(), 1);
    // The elapsed time is joined to milliseconds, 1 * 1000 + 234 = 1234. Cell 2 combines count1
    // and count3, and leaves out the maximum because count2 is 0. Cell 12 is not compared.
    test::ExpectCellTexts(m_format, 0,
        {
            { 0, u"web1"_s },
            { 1, u"WEB1"_s },
            { 2, u"1, Host socket = 9"_s },
            { 3, u"Debian 12 (Linux 6.1)"_s },
            { 4, u"x86_64, 4 processors"_s },
            { 5, LocalDateTimeText(2026, 12, 19, 9, 30, 15) },
            { 6, QString() },
            { 7, u"1234"_s },
            { 8, u"Tarnwell agent 0.1.0"_s },
            { 9, u"Dec 19 2026"_s },
            { 10, u"UTC (+0000)"_s },
            { 11, u"Yes"_s },
            { 13, u"front end"_s },
            { 14, u"unix mode, type 30008004, service running"_s },
            { 15, u"1234"_s },
        });
    EXPECT_FALSE(Cell(5).isEmpty());
    const CDspEntry* entry = m_format.GetRowEntry(0);
    EXPECT_EQ(entry->GetCell(7)->GetNumber(), 1234u);
    EXPECT_EQ(entry->GetAgent(), 1u);
    const CHistoryRing* ring = entry->GetCell(15)->GetHistory();
    ASSERT_NE(ring, nullptr) << "the elapsed history";
    EXPECT_EQ((*ring)[4], 1234u);
}

TEST_F(CDspMachinesFormatTest, EdgeRows)
{
    const auto made = Reply();
    CMachineInfoReply& reply = *made;
    // Year 0 stands for a missing time, and count1 of 0 with count2 of 12 brings out the maximum
    // in cell 2.
    reply.types[0] = 0;
    reply.count1 = 0;
    reply.count2 = 12;
    Feed(reply);
    EXPECT_EQ(Cell(5), QString()) << "year 0: no local time";
    EXPECT_EQ(Cell(2), u"0 (max = 12), Host socket = 9"_s);
    EXPECT_EQ(Cell(11), u"No"_s);

    // An error record: the text as the operating system, the rest empty.
    CMachineInfoReply error;
    error.error = true;
    error.connection = 1;
    error.systemInfo[0] = u"Connection refused \r\n"_s;
    // The earlier reply filled these cells, so this also shows that old values do not linger: the
    // elapsed number falls from 1234 to 0.
    Feed(error);
    ASSERT_EQ(m_format.GetRowCount(), 1) << "the entry is refilled in place";
    EXPECT_EQ(Cell(3), u"Connection refused"_s);
    EXPECT_EQ(Cell(13), u"front end"_s);
    // Cells 0 and 13 are not in this list because they come from the agent's name rather than from
    // the record.
    for (const int cell : { 1, 2, 4, 5, 7, 8, 9, 10, 11, 14, 15 })
        EXPECT_EQ(Cell(cell), QString()) << cell;
    const CDspEntry* entry = m_format.GetRowEntry(0);
    EXPECT_EQ(entry->GetCell(7)->GetNumber(), 0u);
    // Two records have reached this entry, the reply and the error, and the failed one takes a
    // place in the history too.
    EXPECT_EQ((*entry->GetCell(15)->GetHistory())[1], 2u) << "the history got an empty value";

    // An agent outside the view's agents is refused.
    const auto forged = Reply();
    // The first number past the view's three agents.
    forged->connection = 3;
    Feed(*forged);
    EXPECT_EQ(m_format.GetEntryCount(), 1);
}

TEST_F(CDspMachinesFormatTest, AStatusRecordShowsUntilTheReplyComes)
{
    connections::CCommsStatus status;
    status.text = u"Connecting to web1 ..."_s;
    status.socket = 17;
    // A status creates the entry when the agent has none yet. Name and number are passed directly,
    // without a reply context, and the rows are rebuilt by hand afterwards.
    m_format.UpdateStatus(u"web2"_s, 2, status);
    m_format.RebuildRows();
    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(Cell(0), u"web2"_s);
    EXPECT_EQ(Cell(3), u"Connecting to web1 ..."_s);
    EXPECT_EQ(Cell(2), u"Host socket = 17"_s);

    const auto reply = Reply();
    // The same agent number as the status, so the reply refills that entry and the row count stays
    // at one.
    reply->connection = 2;
    m_context.agentName = u"web2"_s;
    Feed(*reply);
    ASSERT_EQ(m_format.GetRowCount(), 1);
    EXPECT_EQ(Cell(3), u"Debian 12 (Linux 6.1)"_s);
    EXPECT_EQ(Cell(13), QString()) << "no definition of that name";
}

} // namespace cdsp_machines_format_test
} // namespace tw::display
