/*
 * Checks how a table model turns the traffic counters of agent links into rows of text, raw
 * values, picture numbers and alignments. Entry builds the counters of one link, the tests hand
 * lists of them to setEntries, and Row reads a row's texts back through data(). The byte columns
 * show the bytes on the wire, while the payload bytes count towards the compression percentage.
 * The fixture's signal spies, emptied with ClearSpies before a refresh is judged, show that rows
 * change in place and surplus ones are removed without a model reset.
 */
#include "console/display/CommsStatisticsModel.h"

#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/tests/WatchedModelFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace tw::display {
namespace comms_statistics_model_test {

// The counts are packets, bytes and wire bytes, first sent and then received. They are 32 bits
// wide here, so a test that needs larger ones sets the entry's fields afterwards. Address and port
// are filled in, but no column shows them.
connections::CCommsStatisticsEntry Entry(
    const char* agent, const char* status, connections::StatisticsLinkState state, std::array<quint32, 6> counts)
{
    connections::CCommsStatisticsEntry entry;
    entry.title = QString::fromLatin1(agent);
    entry.statusText = QString::fromLatin1(status);
    entry.address = QStringLiteral("10.0.0.1");
    entry.port = QStringLiteral("7251");
    entry.sentPackets = counts[0];
    entry.sentBytes = counts[1];
    entry.sentWireBytes = counts[2];
    entry.receivedPackets = counts[3];
    entry.receivedBytes = counts[4];
    entry.receivedWireBytes = counts[5];
    entry.state = state;
    return entry;
}

class CommsStatisticsModelTest : public ui::test::WatchedModelFixture<CommsStatisticsModel> {
protected:
    // Reads the display texts of the whole row, so a comparison also fails when a column is added,
    // dropped or moved.
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int column = 0; column < CommsStatisticsModel::ColumnCount; ++column)
            texts << m_model.data(m_model.index(row, column)).toString();
        return texts;
    }
};

TEST_F(CommsStatisticsModelTest, ARowPerAgentWithWireBytesAndSavings)
{
    QStringList headings;
    for (int column = 0; column < CommsStatisticsModel::ColumnCount; ++column)
        headings << m_model.headerData(column, Qt::Horizontal).toString();
    // The space at the end of "Sent: Bytes " is part of the heading; the received one has none.
    EXPECT_EQ(headings,
        (QStringList { QStringLiteral("Agent"), QStringLiteral("Sent: Pkts"), QStringLiteral("Sent: Bytes "),
            QStringLiteral("Sent: Compression"), QStringLiteral("Recv: Pkts"), QStringLiteral("Recv: Bytes"),
            QStringLiteral("Recv: Compression"), QStringLiteral("Status") }));

    // The image is the number given under ImageIndexRole: 0 for connected, 1 for failed and 2 for
    // other states.
    struct Case {
        connections::CCommsStatisticsEntry entry;
        QStringList texts;
        int image;
    };
    // The saving is 100 * (1 - wire bytes / bytes). Alpha sent 4000 bytes as 1000 on the wire,
    // which saves 75.0%, and received 250,000 as 50,000, which saves 80.0%. Beta has no bytes to
    // divide by and must show 0.0%. Delta's 10,003 for 10,000 is -0.03%, which rounds to 0.0
    // without a sign, while 1002 for 1000 is -0.2%.
    const QList<Case> cases = {
        { Entry("Alpha", "Connected", connections::kStatisticsConnected, { 12, 4000, 1000, 11, 250000, 50000 }),
            { QStringLiteral("Alpha"), QStringLiteral("12"), QStringLiteral("1,000"), QStringLiteral("75.0% Saved"),
                QStringLiteral("11"), QStringLiteral("50,000"), QStringLiteral("80.0% Saved"),
                QStringLiteral("Connected") },
            0 },
        // A link that never moved a byte saves nothing, and says so.
        { Entry("Beta", "Failed to connect", connections::kStatisticsFailed, { 0, 0, 0, 0, 0, 0 }),
            { QStringLiteral("Beta"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.0% Saved"),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.0% Saved"),
                QStringLiteral("Failed to connect") },
            1 },
        // Framing larger than the payload: the saving goes below zero.
        { Entry("Gamma", "Connecting", connections::kStatisticsOther, { 1, 100, 120, 2, 3, 3 }),
            { QStringLiteral("Gamma"), QStringLiteral("1"), QStringLiteral("120"), QStringLiteral("-20.0% Saved"),
                QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0.0% Saved"), QStringLiteral("Connecting") },
            2 },
        // A growth too small to show at one decimal is no saving, not "-0.0"; one that shows keeps its sign.
        { Entry("Delta", "Connected", connections::kStatisticsConnected, { 3, 10000, 10003, 4, 1000, 1002 }),
            { QStringLiteral("Delta"), QStringLiteral("3"), QStringLiteral("10,003"), QStringLiteral("0.0% Saved"),
                QStringLiteral("4"), QStringLiteral("1,002"), QStringLiteral("-0.2% Saved"),
                QStringLiteral("Connected") },
            0 },
    };
    QList<connections::CCommsStatisticsEntry> entries;
    for (const Case& test : cases)
        entries << test.entry;
    // All cases go in with one call, so row numbers and case numbers agree in the loop below.
    m_model.setEntries(entries);
    ASSERT_EQ(m_model.rowCount(), int(cases.size()));
    for (int row = 0; row < int(cases.size()); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Row(row), cases[row].texts);
        EXPECT_EQ(m_model.data(m_model.index(row, 0), ui::ImageIndexRole).toInt(), cases[row].image);
    }
    EXPECT_FALSE(m_model.data(m_model.index(0, 0), Qt::DecorationRole).isValid())
        << "no pictures set: the dialog sets them";
    // The raw value is the number behind the text: 1000 wire bytes rather than "1,000", and 75.0
    // rather than "75.0% Saved".
    EXPECT_EQ(m_model.data(m_model.index(0, CommsStatisticsModel::SentBytesColumn), ui::RawValueRole).toUInt(), 1000u);
    EXPECT_DOUBLE_EQ(
        m_model.data(m_model.index(0, CommsStatisticsModel::SentCompressionColumn), ui::RawValueRole).toDouble(), 75.0);
    // The alignment is masked because it may hold a vertical flag as well; the horizontal part
    // alone is compared.
    EXPECT_EQ(m_model.data(m_model.index(0, CommsStatisticsModel::ReceivedPacketsColumn), Qt::TextAlignmentRole).toInt()
            & Qt::AlignRight,
        Qt::AlignRight);
    EXPECT_EQ(m_model.data(m_model.index(0, CommsStatisticsModel::StatusColumn), Qt::TextAlignmentRole).toInt()
            & Qt::AlignLeft,
        Qt::AlignLeft);
}

TEST_F(CommsStatisticsModelTest, ALinkPastFourGibibytesShowsItsWholeCountsAndSaving)
{
    // A display left open for days moves more than 32 bits of bytes; the
    // bytes after decompression pass 2^32 long before the wire bytes do.
    connections::CCommsStatisticsEntry entry
        = Entry("Alpha", "Connected", connections::kStatisticsConnected, { 40, 0, 0, 41, 0, 0 });
    // Cut to 32 bits, the sent wire bytes would show as 205,032,704. The sent saving would still
    // come out at 50.0%, as both counts lose in proportion, but the received one would drop from
    // 75.0% to 12.0%. Texts and savings therefore both need checking.
    entry.sentBytes = 9'000'000'000;
    entry.sentWireBytes = 4'500'000'000;
    entry.receivedBytes = 6'000'000'000;
    entry.receivedWireBytes = 1'500'000'000;
    m_model.setEntries({ entry });
    EXPECT_EQ(Row(0),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("40"), QStringLiteral("4,500,000,000"),
            QStringLiteral("50.0% Saved"), QStringLiteral("41"), QStringLiteral("1,500,000,000"),
            QStringLiteral("75.0% Saved"), QStringLiteral("Connected") }));
    // Read as 64 bits, since this value does not fit an unsigned int.
    EXPECT_EQ(m_model.data(m_model.index(0, CommsStatisticsModel::SentBytesColumn), ui::RawValueRole).toULongLong(),
        4'500'000'000ull);
}

TEST_F(CommsStatisticsModelTest, RefreshesChangeRowsInPlaceAndCutTheSurplusFromTheEnd)
{
    const connections::CCommsStatisticsEntry alpha
        = Entry("Alpha", "Connected", connections::kStatisticsConnected, { 1, 10, 10, 1, 10, 10 });
    const connections::CCommsStatisticsEntry beta
        = Entry("Beta", "Connected", connections::kStatisticsConnected, { 1, 10, 10, 1, 10, 10 });
    // The second and third rows are equal on purpose: the model has to go by position to decide
    // which one is surplus.
    m_model.setEntries({ alpha, beta, beta });
    // Forgets the signals of the first fill, so the counts below belong to the next refresh alone.
    ClearSpies();

    connections::CCommsStatisticsEntry busier = beta;
    busier.sentPackets = 5;
    // One row fewer and one row changed: row 2 is removed and row 1 updated, while row 0 is equal
    // to before and must not be reported.
    m_model.setEntries({ alpha, busier });
    EXPECT_EQ(m_model.rowCount(), 2);
    ASSERT_EQ(m_removed.size(), 1);
    // Arguments 1 and 2 of rowsRemoved are the first and last row removed, so this is one row at
    // the end.
    EXPECT_EQ(m_removed[0][1].toInt(), 2);
    EXPECT_EQ(m_removed[0][2].toInt(), 2);
    ASSERT_EQ(m_changed.size(), 1) << "the row that changed, once";
    // The first argument of dataChanged is the top left index of the changed area.
    EXPECT_EQ(m_changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(Row(1).value(CommsStatisticsModel::SentPacketsColumn), QStringLiteral("5"));

    ClearSpies();
    m_model.setEntries({ alpha, busier });
    EXPECT_TRUE(m_changed.isEmpty()) << "nothing changed";
    // Both remaining rows go in a single removal. The spies were last emptied before the unchanged
    // refresh, so the counts below cover that one as well.
    m_model.setEntries({});
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_removed.size(), 1);
    EXPECT_TRUE(m_reset.isEmpty());
    EXPECT_TRUE(m_inserted.isEmpty());
}

} // namespace comms_statistics_model_test
} // namespace tw::display
