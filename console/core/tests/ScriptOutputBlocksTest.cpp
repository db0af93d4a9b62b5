/*
 * Pins how LogScriptOutput cuts a script's output into log entries at its markers. The lines
 * inside a block become one entry, titled from the agent, the task and the opening marker, and the
 * lines outside stay in the caller's list. The fixture's LogCapture shows the entries made.
 */
#include "console/core/ScriptOutputBlocks.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/tests/TextLists.h"

#include <gtest/gtest.h>

namespace tw {
namespace script_output_blocks_test {

using test::Texts;

class ScriptOutputBlocksTest : public testing::Test {
protected:
    test::LogCapture m_capture;
};

TEST_F(ScriptOutputBlocksTest, AFailedBlockGoesToTheErrorsTab)
{
    // The error marker changes the whole block, not just what follows: "first" and "second" share
    // one entry. The spaces around the title are trimmed.
    QStringList output = Texts({ "@{{on  Disk check  ", "first", "@{{error", "second", "@{{off", "third" });
    LogScriptOutput(QStringLiteral("agent1"), QStringLiteral("Disks"), output);
    EXPECT_EQ(output, Texts({ "third" }));
    const auto& entries = m_capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetTitle(), QStringLiteral("agent1 (Disks) Disk check"));
    EXPECT_EQ(entries[0]->GetLines(), Texts({ "first", "second" }));
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusError);
}

TEST_F(ScriptOutputBlocksTest, PlainBlocksGoToTheGeneralTabAndUnclosedOnesAreLoggedAtTheEnd)
{
    // Inside an open block a second opening marker is an ordinary line. The block "Last" has no
    // closing marker, so the end of the output closes it.
    QStringList output = Texts({ "before", "@{{ON Upper", "@{{on inner marker", "x", "@{{OFF", "@{{on Last", "y" });
    LogScriptOutput(QStringLiteral("a"), QStringLiteral("t"), output);
    EXPECT_EQ(output, Texts({ "before" }));
    const auto& entries = m_capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetTitle(), QStringLiteral("a (t) Upper"));
    EXPECT_EQ(entries[0]->GetLines(), Texts({ "@{{on inner marker", "x" }));
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogGeneral);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusInformation);
    EXPECT_EQ(entries[1]->GetTitle(), QStringLiteral("a (t) Last"));
    EXPECT_EQ(entries[1]->GetLines(), Texts({ "y" }));
}

TEST_F(ScriptOutputBlocksTest, MarkersOutsideBlocksOnlyDisappear)
{
    // "@{{On" opens nothing: if it did, "@{{on Empty" would be a line of that block and cause an
    // entry. The block "Empty" does open, but without lines it is not logged.
    QStringList output = Texts({ "@{{off", "keep", "@{{On mixed case", "@{{error", "@{{on Empty", "@{{off", "end" });
    LogScriptOutput(QStringLiteral("a"), QStringLiteral("t"), output);
    EXPECT_EQ(output, Texts({ "keep", "end" }));
    EXPECT_TRUE(m_capture.Entries().empty());
}

TEST_F(ScriptOutputBlocksTest, TheTitleFollowsTheFirstLowerCaseMarkerWhereThereIsOne)
{
    // The upper-case marker opens the block, yet the title is taken after the lower-case one
    // further along, so "first" is lost.
    QStringList output = Texts({ "@{{ON first @{{on second", "x" });
    LogScriptOutput(QStringLiteral("a"), QStringLiteral("t"), output);
    ASSERT_EQ(m_capture.Entries().size(), 1u);
    EXPECT_EQ(m_capture.Entries()[0]->GetTitle(), QStringLiteral("a (t) second"));
}

TEST_F(ScriptOutputBlocksTest, TheLinesFormLeavesTheCallersLines)
{
    const QStringList output = Texts({ "@{{on B", "x", "@{{off", "y" });
    LogScriptOutputLines(QStringLiteral("a"), QStringLiteral("t"), output);
    EXPECT_EQ(output.size(), 4);
    EXPECT_EQ(m_capture.Entries().size(), 1u);
}

} // namespace script_output_blocks_test
} // namespace tw
