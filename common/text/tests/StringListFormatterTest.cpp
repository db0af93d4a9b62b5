/*
 * Checks CStringListFormatter, which holds a list of texts and gives it out as comma text, lines
 * or columns. Built from comma text or numbers it has its own list; built from a caller's array it
 * works on that array, so edits such as Sort, ReplaceAll and KeepOnly show up there. JoinLines
 * keeps its first result, so it should be called after the list is complete.
 */
#include "common/text/StringListFormatter.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace string_list_formatter_test {

TEST(StringListFormatterTest, CommaTextSplitsAtCommaBlank)
{
    // The separator is a comma with a blank, so "a,b" is one text. A separator at the end gives an
    // empty last text, but an empty input gives no text at all.
    const std::pair<const char*, CStringArrayEx> cases[] = {
        { "a, b", { "a", "b" } },
        { "a, b, ", { "a", "b", "" } },
        { "a,b", { "a,b" } },
        { "", {} },
    };
    for (const auto& [text, expected] : cases) {
        CStringListFormatter formatter { std::string_view(text) };
        EXPECT_EQ(formatter.Strings(), expected) << text;
    }
}

TEST(StringListFormatterTest, LinesAreComputedOnce)
{
    CStringListFormatter formatter { std::string_view("a, b") };
    EXPECT_EQ(formatter.JoinComma(), "a, b");
    EXPECT_EQ(formatter.JoinLines(), "a\r\nb");
    formatter.Strings().push_back("c");
    // The lines were stored by the first call, so "c" does not appear, while JoinComma builds its
    // text anew and shows it.
    EXPECT_EQ(formatter.JoinLines(), "a\r\nb");
    EXPECT_EQ(formatter.JoinComma(), "a, b, c");
}

TEST(StringListFormatterTest, WorksOnTheCallersArray)
{
    CStringArrayEx strings { "b", "a", "a", "c", "a" };
    CStringListFormatter formatter(strings);
    // Sorting has to come first, because RemoveDuplicates compares neighbours and would leave the
    // scattered "a" entries.
    formatter.Sort(true);
    formatter.RemoveDuplicates();
    EXPECT_EQ(strings, (CStringArrayEx { "a", "b", "c" }));
    EXPECT_TRUE(formatter.Contains("b"));
    EXPECT_FALSE(formatter.Contains("B"));
    formatter.ReplaceAll("b", "x");
    // "q" is not in the list and is not added: the argument is a filter, not a new content.
    formatter.KeepOnly({ "x", "c", "q" });
    EXPECT_EQ(strings, (CStringArrayEx { "x", "c" }));
}

TEST(StringListFormatterTest, Cleaning)
{
    CStringArrayEx strings { "a", "a", "b", "a" };
    CStringListFormatter(strings).RemoveDuplicates();
    // The last "a" survives, since "b" stands between it and the others.
    EXPECT_EQ(strings, (CStringArrayEx { "a", "b", "a" }));

    strings = { "a", "b", "c" };
    CStringListFormatter(strings).KeepOnly({ "b" });
    EXPECT_EQ(strings, (CStringArrayEx { "b" }));
}

TEST(StringListFormatterTest, Columns)
{
    CStringArrayEx labels { "Name", "Comment", "Extra" };
    const CStringListFormatter formatter(labels);
    // The labels stay unchanged, which lets the same formatter be used again below. "Extra" has no
    // value and is left out of the result, unlike in JoinPairs, which keeps such a line.
    EXPECT_EQ(formatter.FormatColumns({ "x", "y" }), (CStringArrayEx { "Name .....: x", "Comment ..: y" }));
    const CStringListFormatter numbers(std::vector<std::uint32_t> { 7, 4294967295u });
    // The second number is the largest 32-bit value and must not come out as -1.
    EXPECT_EQ(numbers.Strings(), (CStringArrayEx { "7", "4294967295" }));
    EXPECT_EQ(formatter.FormatNumberColumns({ 1, 22, 333 }),
        (CStringArrayEx { "Name .....: 1", "Comment ..: 22", "Extra ....: 333" }));
}

} // namespace string_list_formatter_test
} // namespace tw::text
