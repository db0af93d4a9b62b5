// Display cells in their pools: size classes, the extra record, the report
// and the compaction.

#include "console/display/CellPools.h"

#include "console/display/DspCell.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace tw::display {
namespace cell_pools_test {

// The numbers of one line of the pool report; the blocks in use are the allocated ones less the
// free ones.
struct PoolFigures {
    unsigned size = 0;
    unsigned allocated = 0;
    unsigned free = 0;
    unsigned used() const { return allocated - free; }
};

// Reads the pools' state back from the text report, one entry per line and in its order. Callers
// rely on the positions: 0 to 11 are the data pools of 4 to 48 bytes, 12 is the special pool. A
// line that does not match fails the test but still adds an entry of zeros, so the positions hold.
std::vector<PoolFigures> Figures()
{
    QStringList lines;
    ReportCellPools(lines);
    std::vector<PoolFigures> figures;
    const QRegularExpression pattern(
        QStringLiteral("^Cell (Data|Special) size = (\\d+), Allocated = (\\d+), Free = (\\d+)$"));
    for (const QString& line : lines) {
        const auto match = pattern.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        figures.push_back({ match.captured(2).toUInt(), match.captured(3).toUInt(), match.captured(4).toUInt() });
    }
    return figures;
}

// The pools whose blocks in use changed, as (size, change).
std::vector<std::pair<unsigned, int>> UsedChange(const std::vector<PoolFigures>& before)
{
    std::vector<std::pair<unsigned, int>> changes;
    const std::vector<PoolFigures> after = Figures();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i].used() != before[i].used())
            changes.emplace_back(after[i].size, int(after[i].used()) - int(before[i].used()));
    return changes;
}

using Changes = std::vector<std::pair<unsigned, int>>;

TEST(CellPoolsTest, TextsTakeThePoolOfTheirSizeClass)
{
    // A text needs two bytes per character plus two for its final zero, rounded up to a multiple
    // of 4. Length 2 needs 6 bytes and takes an 8-byte block; 23 needs exactly 48, the largest
    // block. Length 24 needs 50 and so takes nothing from the pools, and an empty text needs no
    // block at all.
    struct Case {
        int length;
        Changes changes;
    } cases[] = {
        { 0, {} },
        { 1, { { 4, 1 } } },
        { 2, { { 8, 1 } } },
        { 5, { { 12, 1 } } },
        { 23, { { 48, 1 } } },
        { 24, {} },
        { 300, {} },
    };
    for (const Case& c : cases) {
        const auto before = Figures();
        CDspCell cell;
        cell.SetText(QString(c.length, u'x'));
        EXPECT_EQ(UsedChange(before), c.changes) << c.length;
        EXPECT_EQ(cell.GetText(), QString(c.length, u'x'));
        cell.SetText(QString());
        EXPECT_EQ(UsedChange(before), Changes()) << "an empty text gives its block back";
        EXPECT_TRUE(cell.GetText().isEmpty());
    }
}

TEST(CellPoolsTest, ATextEndsAtItsFirstZero)
{
    const auto before = Figures();
    {
        CDspCell cell;
        // The view's 28 characters include the embedded zero. Sized by that length, the text would
        // need 58 bytes and bypass the pools; cut at the zero, "ab" needs 6 and takes an 8-byte
        // block.
        cell.SetText(QStringView(u"ab\0cdefghijklmnopqrstuvwxyz", 28));
        EXPECT_EQ(cell.GetText(), QStringLiteral("ab"));
        EXPECT_EQ(UsedChange(before), (Changes { { 8, 1 } }));
    }
    EXPECT_EQ(UsedChange(before), Changes()) << "the block went back to the pool it came from";
}

TEST(CellPoolsTest, BackgroundColourAloneCreatesTheExtraRecordWithDefaults)
{
    const auto before = Figures();
    CDspCell cell;
    EXPECT_FALSE(cell.HasExtra());
    // A cell without the extra record answers with the same default height as one whose record was
    // just created.
    EXPECT_EQ(cell.GetTextHeight(), 255);
    cell.SetBackColour(0x123456);
    ASSERT_TRUE(cell.HasExtra());
    EXPECT_EQ(UsedChange(before), (Changes { { unsigned(sizeof(CDspCellExtra)), 1 } }));
    EXPECT_EQ(cell.GetBackColour(), 0x123456);
    EXPECT_EQ(cell.GetTextColour(), -1);
    EXPECT_EQ(cell.GetTextHeight(), 255);
    EXPECT_EQ(cell.GetDate(), 0u);
    EXPECT_FALSE(cell.IsImage());
    EXPECT_EQ(cell.GetHistory(), nullptr);
    cell.Reset();
    EXPECT_FALSE(cell.HasExtra());
    EXPECT_EQ(UsedChange(before), Changes());
}

TEST(CellPoolsTest, MeasurementsOutOfRangeLeaveTheOldValue)
{
    CDspCell cell;
    EXPECT_EQ(cell.GetTextWidth(), CDspCell::kNotMeasured);
    // The values after this one must be refused, not truncated: 70000 cut to 16 bits would read
    // 4464, and the height 300 below cut to 8 bits would read 44.
    cell.SetTextWidth(120);
    cell.SetTextWidth(70000);
    cell.SetTextWidth(-1);
    EXPECT_EQ(cell.GetTextWidth(), 120);
    cell.SetTextHeight(14);
    cell.SetTextHeight(300);
    EXPECT_EQ(cell.GetTextHeight(), 14);
}

TEST(CellPoolsTest, ReportAfterAKnownWorkloadAndCompaction)
{
    // Gives back the free chunks earlier tests left behind. Without this the exact figures
    // expected below would depend on which tests ran before.
    CompactCellPools();
    const auto start = Figures();
    // Twelve data pools and the special one.
    ASSERT_EQ(start.size(), 13u);
    for (const PoolFigures& pool : start)
        ASSERT_EQ(pool.used(), 0u) << "no cell of another test is alive";
    {
        std::vector<CDspCell> cells(100);
        for (CDspCell& cell : cells) {
            cell.SetText(u"abcde"); // 12 bytes
            cell.SetTextColour(1);
        }
        // Of the 100 blocks in each of the two pools 70 stay in use, so 128 - 70 = 58 are free.
        // Allocated stays at 128, since freed blocks remain with their pool until a compaction.
        cells.resize(70); // 30 cells give their blocks back
        QStringList lines;
        ReportCellPools(lines);
        QStringList expected;
        for (unsigned size = 4; size <= 48; size += 4) {
            // The 12-byte pool is the one data pool this workload touches; the others must still
            // show their starting figures, found at size / 4 - 1.
            const unsigned allocated = size == 12 ? 128 : start[size / 4 - 1].allocated;
            const unsigned free = size == 12 ? 58 : start[size / 4 - 1].free;
            expected.append(
                QStringLiteral("Cell Data size = %1, Allocated = %2, Free = %3").arg(size).arg(allocated).arg(free));
        }
        expected.append(QStringLiteral("Cell Special size = 32, Allocated = 128, Free = 58"));
        EXPECT_EQ(lines, expected);
    }
    // The cells went out of scope above, so no block of theirs keeps a chunk from being given
    // back. Positions 2 and 12 are the 12-byte and the special pool.
    CompactCellPools();
    const auto end = Figures();
    EXPECT_EQ(end[2].allocated, 0u) << "chunks whose blocks are all free are given back";
    EXPECT_EQ(end[12].allocated, 0u);
}

TEST(CellPoolsTest, TheLockIsRecursive)
{
    // Held until the end, so SetHistory locks a second time on the same thread; a lock that was
    // not recursive would block here. The cell keeps the ring's address, not a copy.
    const CellPoolLock outer;
    CDspCell cell;
    CHistoryRing ring { 1, 2 };
    cell.SetHistory(&ring); // takes the lock again
    EXPECT_EQ(cell.GetHistory(), &ring);
}

} // namespace cell_pools_test
} // namespace tw::display
