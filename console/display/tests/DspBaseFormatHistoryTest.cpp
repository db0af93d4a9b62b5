// The value history of line-plotter columns: one ring per entry key and
// column, recorded by every reply, purged when the key no longer occurs.

#include "console/display/DspGenericFormat.h"

#include "console/display/CellPools.h"
#include "console/display/tests/DisplayTestData.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_base_format_history_test {

using test::Lines;
using test::MakeDefinition;
using test::Reply;

// Name (a key column) and Load, a line plotter (0 - 10).
class DspBaseFormatHistoryTest : public ::testing::Test {
protected:
    // Every test starts with a generic format set up from the two-field definition below, so
    // HasHistory is already true before the first reply.
    void SetUp() override { test::SetUpGeneric(m_format, m_definition); }

    // The ring of the row's Load cell; null when it has none.
    const CHistoryRing* Ring(int row) const
    {
        // Cell 0 holds the agent's name and cell 1 the Name field, so the definition's second
        // field, Load, is cell 2.
        const CDspCell* cell = m_format.GetRowCell(row, 2);
        return cell == nullptr ? nullptr : cell->GetHistory();
    }
    // Sends a complete one-record reply, which replaces the agent's earlier rows. Repeating a name
    // for the same agent therefore adds a value to the ring but no second row.
    void Load(const char* name, int load, std::uint32_t agent = 0)
    {
        Reply(m_format, agent, QStringLiteral("srv%1").arg(agent),
            { QStringLiteral("NA : %1").arg(QString::fromLatin1(name)), QStringLiteral("LD : %1 %").arg(load),
                QStringLiteral("@") });
    }

    // Declared before the format, so it is constructed first and destroyed last.
    CellPoolLock m_lock;
    customdisplay::CCusDspDef m_definition
        = MakeDefinition({ { "NA", "Name", 0, 0, 1, 1 }, { "LD", "Load", 2, 7, 1, 0 } });
    CDspGenericFormat m_format;
};

TEST_F(DspBaseFormatHistoryTest, The251stValueOverwritesTheFirst)
{
    ASSERT_TRUE(m_format.HasHistory());
    for (int value = 1; value <= 251; ++value)
        Load("disk", value);
    const CHistoryRing* ring = Ring(0);
    ASSERT_NE(ring, nullptr);
    // 4 leading numbers and 250 value places.
    ASSERT_EQ(ring->size(), 254);
    EXPECT_EQ((*ring)[0], 0u) << "the newest value's place";
    EXPECT_EQ((*ring)[1], 251u) << "the count goes on past 250";
    EXPECT_EQ((*ring)[2], 0u) << "the agent";
    EXPECT_EQ((*ring)[3], 1u);
    // Values fill indexes 4 to 253 in turn, so value 250 went to 253 and value 251 wrapped round
    // to 4. Value 2 still stands at 5, and the newest place, counted from 0, is 0.
    EXPECT_EQ((*ring)[4], 251u) << "the 251st value took the first one's place";
    EXPECT_EQ((*ring)[5], 2u);
    EXPECT_EQ((*ring)[253], 250u);
    EXPECT_EQ(m_format.GetHistoryCount(), 1);
}

TEST_F(DspBaseFormatHistoryTest, ARowWhoseKeyChangesStartsANewRingAndTheOldOneGoes)
{
    Load("disk", 5);
    Load("disk", 6, 1);
    const CHistoryRing* first = Ring(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[1], 1u);
    EXPECT_EQ(m_format.GetHistoryCount(), 2) << "one ring per agent's row";

    Load("tape", 7);
    EXPECT_EQ(m_format.GetHistoryCount(), 2) << "disk of agent 0 went, tape came";
    // The reply dropped agent 0's disk row and added tape behind agent 1's row, so tape is row 1.
    ASSERT_EQ(m_format.GetRowCellText(1, 1), u"tape");
    const CHistoryRing* ring = Ring(1);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ((*ring)[1], 1u);
    EXPECT_EQ((*ring)[4], 7u);
    EXPECT_EQ((*ring)[2], 0u);

    // A value that is no number records 0.
    Reply(m_format, 0, QStringLiteral("srv0"), Lines({ "NA : tape", "LD : busy", "@" }));
    // The key still occurs, so the ring stays and the pointer taken before this reply can be read
    // again. The second value lands at index 5, behind the 7.
    EXPECT_EQ((*ring)[5], 0u);
    EXPECT_EQ((*ring)[1], 2u);
}

TEST_F(DspBaseFormatHistoryTest, WithoutALinePlotterNoRingIsMade)
{
    CDspGenericFormat plain;
    // Same fields as the fixture's, but Load has 1 where the line plotter has 7.
    test::SetUpGeneric(plain, MakeDefinition({ { "NA", "Name", 0, 0, 1, 1 }, { "LD", "Load", 2, 1, 1, 0 } }));
    EXPECT_FALSE(plain.HasHistory());
    Reply(plain, 0, QStringLiteral("srv0"), Lines({ "NA : disk", "LD : 5", "@" }));
    EXPECT_EQ(plain.GetHistoryCount(), 0);
    EXPECT_EQ(plain.GetRowCell(0, 2)->GetHistory(), nullptr);
}

} // namespace dsp_base_format_history_test
} // namespace tw::display
