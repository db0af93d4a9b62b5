/*
 * Checks the two ways a CBlockStringArray holds its texts. SetArray takes a finished array, while
 * Allocate sizes a character buffer that AddBlock fills in order and SetAtBlock by index. In block
 * mode the count is the allocated one until FreezeCount lowers it to the number added, so the
 * order of these calls decides what a reader sees. The remaining cases cover reuse and growth of
 * the buffer and the change from one mode to the other.
 */
#include "common/text/BlockStringArray.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::text {
namespace block_string_array_test {

// Reads through GetCount and GetAt like a caller, so an entry that was allocated but not set shows
// up as an empty text.
CStringArrayEx contents(const CBlockStringArray& block)
{
    CStringArrayEx strings;
    for (std::size_t i = 0; i < block.GetCount(); ++i)
        strings.push_back(block.GetAt(i));
    return strings;
}

TEST(BlockStringArrayTest, NewAndResetObjectsAreEmptyBlocks)
{
    CBlockStringArray block;
    block.Reset();
    EXPECT_EQ(block.GetCount(), 0u);
    EXPECT_EQ(block.GetTotalChars(), 0u);
    EXPECT_FALSE(block.IsArrayMode());
    EXPECT_EQ(block.Join(";"), "");
    EXPECT_STREQ(block.GetChars(0), "");
}

TEST(BlockStringArrayTest, ArrayModeCountsLengthsWithTerminators)
{
    CBlockStringArray block;
    EXPECT_EQ(block.SetArray({ "ab", "" }), 2u);
    EXPECT_TRUE(block.IsArrayMode());
    // Each text counts its terminator: "ab" gives 3 and the empty text 1, together 4.
    EXPECT_EQ(block.GetTotalChars(), 4u);
    EXPECT_EQ(block.GetCount(), 2u);
    EXPECT_STREQ(block.GetChars(0), "ab");
    EXPECT_EQ(contents(block), (CStringArrayEx { "ab", "" }));
    // An index past the end gives an empty text, not an error.
    EXPECT_EQ(block.GetAt(2), "");
}

TEST(BlockStringArrayTest, BlockModeFreezesToTheNumberAdded)
{
    CBlockStringArray block;
    block.Allocate(3, 10);
    EXPECT_EQ(block.GetCount(), 3u);
    EXPECT_TRUE(block.AddBlock("ab"));
    EXPECT_TRUE(block.AddBlock("c"));
    EXPECT_EQ(block.GetAt(2), ""); // allocated for, never set
    block.FreezeCount();
    EXPECT_EQ(block.GetCount(), 2u);
    EXPECT_EQ(block.GetAt(1), "c");
    // Join in block mode writes the separator after the last text too.
    EXPECT_EQ(block.Join(";"), "ab;c;");
}

TEST(BlockStringArrayTest, SetAtBlockPlacesByIndex)
{
    CBlockStringArray block;
    block.Allocate(2, 8);
    EXPECT_TRUE(block.SetAtBlock(1, "one"));
    EXPECT_TRUE(block.SetAtBlock(0, "zero"));
    // Two entries were allocated, so index 2 is refused and nothing is stored.
    EXPECT_FALSE(block.SetAtBlock(2, "two"));
    EXPECT_EQ(contents(block), (CStringArrayEx { "zero", "one" }));
    EXPECT_EQ(block.GetAddedCount(), 2u);
}

TEST(BlockStringArrayTest, SameTotalReusesTheBufferWithoutShowingOldText)
{
    CBlockStringArray block;
    block.Allocate(2, 12);
    block.AddBlock("first");
    block.AddBlock("second");
    const char* before = block.GetChars(0);
    // The total of 12 is unchanged, so the buffer stays and still holds "first"; the new entry
    // must nevertheless read as empty.
    block.Allocate(1, 12);
    EXPECT_EQ(block.GetAt(0), "");
    block.AddBlock("x");
    EXPECT_EQ(block.GetChars(0), before); // the same buffer, not cleared
    EXPECT_EQ(contents(block), (CStringArrayEx { "x" }));
    EXPECT_EQ(block.Join("|"), "x|");
}

TEST(BlockStringArrayTest, TextBeyondTheCapacityGrowsTheBuffer)
{
    CBlockStringArray block;
    block.Allocate(2, 3);
    EXPECT_TRUE(block.AddBlock("ab"));
    EXPECT_TRUE(block.AddBlock("a longer text than the buffer"));
    // "ab" takes 3 with its terminator and the second text 29 + 1, which makes 33, well over the 3
    // allocated.
    EXPECT_EQ(block.GetTotalChars(), 33u);
    EXPECT_EQ(contents(block), (CStringArrayEx { "ab", "a longer text than the buffer" }));
}

TEST(BlockStringArrayTest, AllocateLeavesArrayMode)
{
    CBlockStringArray block;
    block.SetArray({ "a", "b", "c" });
    block.Allocate(1, 4);
    EXPECT_FALSE(block.IsArrayMode());
    EXPECT_TRUE(block.AddBlock("z"));
    EXPECT_EQ(contents(block), (CStringArrayEx { "z" }));
}

} // namespace block_string_array_test
} // namespace tw::text
