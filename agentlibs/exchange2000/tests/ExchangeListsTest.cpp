/*
 * Checks both directions of the 0x01-separated lists: MakeResultList turns entries into one
 * allocated string, and SplitArgumentList cuts a received string into pieces.
 */
#include "agentlibs/exchange2000/ExchangeLists.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exchange_lists_test {

using namespace std::string_literals;
using tw::agentlibs::exchange2000::LineBreaks;

// The bytes of a returned list up to and including its end NUL.
std::string made(const std::vector<std::string>& entries, LineBreaks lineBreaks)
{
    // The list comes from malloc and is the caller's to free, so its bytes are copied before it is
    // released.
    char* const list = tw::agentlibs::exchange2000::MakeResultList(entries, lineBreaks);
    EXPECT_NE(list, nullptr);
    if (list == nullptr)
        return {};
    std::string bytes(list);
    std::free(list);
    return bytes + '\0';
}

TEST(MakeResultListTest, CodecTable)
{
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        LineBreaks lineBreaks;
        std::string bytes;
    };
    // Literals such as "a\x01" "b" are in two parts because a hexadecimal escape takes every hex
    // digit that follows: "\x01b" would be the single byte 0x1B. The s suffix keeps the written \0
    // in the string. An empty entry is kept under Split, while "\n" alone leaves no entry.
    const Case cases[] = {
        { "status splits lines", { "a\r\nb" }, LineBreaks::Split,
            "a\x01"
            "b\x01\0"s },
        { "values keep one entry", { "a\r\nb" }, LineBreaks::Blank, "a b\x01\0"s },
        { "empty list", {}, LineBreaks::Split, "\0"s },
        { "one empty entry", { "" }, LineBreaks::Split, "\x01\0"s },
        { "tab is four blanks", { "x\t" }, LineBreaks::Blank, "x    \x01\0"s },
        { "empty lines dropped", { "a\n\nb", "x\n", "\n" }, LineBreaks::Split,
            "a\x01"
            "b\x01x\x01\0"s },
        { "pairs hold", { "n", "two\nlines", "m" }, LineBreaks::Blank, "n\x01two lines\x01m\x01\0"s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(made(c.entries, c.lineBreaks), c.bytes) << c.name;
}

TEST(MakeResultListTest, LongEntriesComeBackWhole)
{
    const std::string longEntry(5000, 'q');
    EXPECT_EQ(made({ longEntry, "v" }, LineBreaks::Blank), longEntry + "\x01v\x01\0"s);
}

TEST(SplitArgumentListTest, Pieces)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> pieces;
    };
    // A piece of one blank reads as empty, but two blanks stay as they are. A 0x01 at the end
    // opens no further piece, so "a\x01" is one piece, while the empty string is one empty piece.
    const Case cases[] = {
        { "a\x01"
          "b",
            { "a", "b" } },
        { " \x01v", { "", "v" } },
        { "", { "" } },
        { "a\x01", { "a" } },
        { "\x01\x01x", { "", "", "x" } },
        { "  ", { "  " } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tw::agentlibs::exchange2000::SplitArgumentList(c.bytes.c_str()), c.pieces) << c.bytes;
    // Null gives no pieces at all, unlike the empty string.
    EXPECT_TRUE(tw::agentlibs::exchange2000::SplitArgumentList(nullptr).empty());
}

TEST(SplitArgumentListTest, TooLongPieceReadsEmpty)
{
    // One byte over the limit reads as empty instead of being cut short, and its place is kept so
    // that later pieces do not move up. The last piece has exactly kArgumentUnits bytes and comes
    // back whole.
    const std::string longPiece(tw::agentlibs::exchange2000::kArgumentUnits + 1, 'z');
    const std::string list
        = "a\x01" + longPiece + "\x01" + std::string(tw::agentlibs::exchange2000::kArgumentUnits, 'y');
    const auto pieces = tw::agentlibs::exchange2000::SplitArgumentList(list.c_str());
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], "");
    EXPECT_EQ(pieces[2].size(), tw::agentlibs::exchange2000::kArgumentUnits);
}

} // namespace exchange_lists_test
