/*
 * Checks the functions that compare, join, search and edit arrays of lines. Joins and searches
 * leave the array alone and return a result, while the editing functions change the caller's array
 * in place. Simple edits share one table, in which each row runs on its own copy of the input;
 * functions with an index, a width or a return value to follow have tests of their own.
 */
#include "common/text/StringArrayEdit.h"
#include "common/text/StringArrayJoin.h"
#include "common/text/StringArraySearch.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::text {
namespace string_array_test {

// Builds equal lines, so the number put in front is the one thing that can differ between them.
CStringArrayEx numbered(std::size_t count)
{
    CStringArrayEx lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back("x");
    return lines;
}

TEST(StringArrayTest, Equality)
{
    // The order of the arguments matters when texts repeat. The sizes must match, and "b" of the
    // second array is not found in the first, so this is false; the next line swaps the arrays and
    // is true.
    EXPECT_FALSE(IsEqualUnordered({ "a", "a" }, { "a", "b" }));
    EXPECT_TRUE(IsEqualUnordered({ "a", "b" }, { "a", "a" }));
    EXPECT_TRUE(IsEqualUnordered({ "b", "a" }, { "a", "b" }));
    EXPECT_FALSE(IsEqualUnordered({ "a" }, { "a", "a" }));
    EXPECT_TRUE(IsEqualOrdered({ "a", "b" }, { "a", "b" }));
    EXPECT_FALSE(IsEqualOrdered({ "b", "a" }, { "a", "b" }));
}

TEST(StringArrayTest, Joins)
{
    EXPECT_EQ(Join({ "a", "", "b" }, ","), "a,,b");
    EXPECT_EQ(Join({}, ","), "");
    EXPECT_EQ(JoinLines({ "a", "b" }), "a\r\nb");
    std::string joined = "earlier text";
    const std::string_view texts[] = { "c", "", "d" };
    JoinLinesInto(texts, joined);
    // The earlier text is replaced, not extended. The empty middle text still gets its own line,
    // hence two line ends in a row.
    EXPECT_EQ(joined, "c\r\n\r\nd");
    JoinLinesInto({}, joined);
    EXPECT_EQ(joined, "");
    // The bytes are UTF-16 and end with a zero unit, so even an empty array gives two bytes.
    EXPECT_EQ(JoinToBytes({}, ","), std::string(2, '\0'));
    // Three characters and the final zero make four units of two bytes, low byte first. The length
    // 8 is passed because the literal contains zero bytes.
    EXPECT_EQ(JoinToBytes({ "a", "\xC3\xA9" }, ";"), std::string("a\0;\0\xE9\0\0\0", 8));
}

TEST(StringArrayTest, Searches)
{
    const CStringArrayEx lines { "Host=x", "Port=80", "Apple" };
    EXPECT_EQ(FindValueByPrefix(lines, "Port="), "80");
    EXPECT_EQ(FindValueByPrefix(lines, "port="), std::nullopt);
    EXPECT_EQ(FindValueByPrefix(lines, "Host="), "x");
    EXPECT_TRUE(ArrayContainsText(lines, "rt=8"));
    EXPECT_FALSE(ArrayContainsText(lines, "RT=8"));
    EXPECT_TRUE(ArrayContains(lines, "Apple"));
    EXPECT_FALSE(ArrayContains(lines, "apple"));
    EXPECT_TRUE(ArrayContainsNoCase(lines, "APPLE"));
    EXPECT_EQ(ArrayFind(lines, "Port=80"), 1);
    // The whole line has to match; a prefix is not enough, and -1 stands for not found.
    EXPECT_EQ(ArrayFind(lines, "Port"), -1);
    EXPECT_EQ(ArrayFindNoCase(lines, "host=X"), 0);
    EXPECT_EQ(ArrayFindNoCase(lines, "none"), -1);
}

TEST(StringArrayTest, FormattedLines)
{
    CStringArrayEx lines;
    // The return value is the index of the new line.
    EXPECT_EQ(AddFormattedLine(lines, "%s=%d", "a", 1), 0u);
    const char* empty = "";
    EXPECT_EQ(AddFormattedLine(lines, empty), 1u);
    // A null form adds an empty line, just as an empty form does.
    EXPECT_EQ(AddFormattedLine(lines, nullptr), 2u);
    // 2.25 lies exactly between two results and is rounded to the even digit, which gives 2.2,
    // filled with zeros to a width of five.
    EXPECT_TRUE(SetFormattedLine(lines, 1, "%05.1f", 2.25));
    EXPECT_FALSE(SetFormattedLine(lines, 3, "out"));
    InsertFormattedLine(lines, 0, "first %u", 7u);
    // An index past the end appends the line, whereas SetFormattedLine refuses such an index.
    InsertFormattedLine(lines, 99, "last");
    EXPECT_EQ(lines, (CStringArrayEx { "first 7", "a=1", "002.2", "", "last" }));
    // Long lines are not cut.
    AddFormattedLine(lines, "%s", std::string(100000, 'y').c_str());
    EXPECT_EQ(lines.back().size(), 100000u);
}

TEST(StringArrayTest, SetLinesGrowsAndAdvances)
{
    CStringArrayEx lines { "keep" };
    std::size_t index = 1;
    constexpr std::string_view kFirst[] = { "a", "b" };
    // Index 1 is just past the end, so the array grows by two lines and the index moves on to 3,
    // where the next call continues.
    SetLines(lines, index, kFirst);
    constexpr std::string_view kSecond[] = { "c" };
    SetLines(lines, index, kSecond);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(lines, (CStringArrayEx { "keep", "a", "b", "c" }));
    index = 0;
    // Inside the array the lines are overwritten, not inserted, so "keep" becomes "c" and the rest
    // stays.
    SetLines(lines, index, kSecond);
    EXPECT_EQ(lines, (CStringArrayEx { "c", "a", "b", "c" }));
}

TEST(StringArrayTest, JoinPairs)
{
    CStringArrayEx lines { "Name", "Comment" };
    // Without a separator the labels are filled with dots to one width, which is returned:
    // "Comment" is 7, and a blank, two dots, a colon and a blank make 12. "Name" gets five dots to
    // reach the same.
    EXPECT_EQ(JoinPairs(lines, { "x", "y" }, std::nullopt), 12u);
    EXPECT_EQ(lines, (CStringArrayEx { "Name .....: x", "Comment ..: y" }));

    lines = { "a", "b", "c" };
    // A given separator is put in as it is, without alignment, and the result is 0. A label
    // without a value stays unchanged.
    EXPECT_EQ(JoinPairs(lines, { "1", "2" }, "="), 0u);
    EXPECT_EQ(lines, (CStringArrayEx { "a=1", "b=2", "c" }));

    lines = {};
    // With no labels the surplus value is ignored.
    EXPECT_EQ(JoinPairs(lines, { "1" }, std::nullopt), 0u);

    // Alignment counts characters, not bytes.
    lines = { "\xC3\xA9t\xC3\xA9", "abcd" };
    // The first label has 3 characters in 5 bytes. It gets three dots and "abcd" two, so both
    // values start after 9 characters.
    JoinPairs(lines, { "1", "2" }, std::nullopt);
    EXPECT_EQ(lines, (CStringArrayEx { "\xC3\xA9t\xC3\xA9 ...: 1", "abcd ..: 2" }));
}

TEST(StringArrayTest, NumberLinesWidth)
{
    // Numbers have at least two digits and grow with the count of lines, so 100 lines give three
    // digits from the first line on.
    const std::pair<std::size_t, const char*> cases[] = {
        { 1, "01: x" },
        { 9, "01: x" },
        { 10, "01: x" },
        { 100, "001: x" },
        { 150, "001: x" },
    };
    for (const auto& [count, first] : cases) {
        CStringArrayEx lines = numbered(count);
        NumberLines(lines);
        EXPECT_EQ(lines.front(), first) << count;
    }
    CStringArrayEx lines = numbered(9);
    NumberLines(lines);
    EXPECT_EQ(lines.back(), "09: x");
}

// One row of the table: an edit that works in place, its input and the lines expected afterwards.
// Checks of a return value sit inside the edit.
struct EditCase {
    const char* name;
    std::function<void(CStringArrayEx&)> edit;
    CStringArrayEx input;
    CStringArrayEx expected;
};

TEST(StringArrayTest, Edits)
{
    // Some rows pin down less obvious behaviour. Removing duplicates keeps the first of each and
    // respects case. ReplaceInLines follows the spelling found first in a line, so "Cat cat"
    // becomes "dog cat". Passing an array to RemoveAllOf as its own list must still empty it,
    // although the list changes during the work. The logo name is replaced only when it stands in
    // quotes.
    const EditCase cases[] = {
        { "sort no case", [](CStringArrayEx& l) { SortStringArray(l, false); }, { "Banana", "apple", "cherry" },
            { "apple", "Banana", "cherry" } },
        { "sort case", [](CStringArrayEx& l) { SortStringArray(l, true); }, { "apple", "Banana", "cherry" },
            { "Banana", "apple", "cherry" } },
        // UTF-16 order: U+FF21 sorts after U+1F600 (a surrogate pair starts below U+E000).
        { "sort utf16", [](CStringArrayEx& l) { SortStringArray(l, true); },
            { "\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "z" }, { "z", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1" } },
        { "sort one", [](CStringArrayEx& l) { SortStringArray(l, true); }, { "b" }, { "b" } },
        { "reverse", ReverseStringArray, { "a", "b", "c" }, { "c", "b", "a" } },
        { "duplicates", RemoveDuplicateLines, { "b", "a", "b", "A" }, { "b", "a", "A" } },
        { "empty lines", RemoveEmptyLines, { "", "a", "   ", "\t", " a ", "b  " }, { "a", " a ", "b  " } },
        { "remove equal", [](CStringArrayEx& l) { EXPECT_TRUE(RemoveAllEqual(l, "a")); }, { "a", "b", "a" }, { "b" } },
        { "remove equal none", [](CStringArrayEx& l) { EXPECT_FALSE(RemoveAllEqual(l, "z")); }, { "a" }, { "a" } },
        { "remove all of",
            [](CStringArrayEx& l) {
                EXPECT_TRUE(RemoveAllOf(l, { "a", "c" }));
            },
            { "a", "b", "c", "a" }, { "b" } },
        { "remove all of itself", [](CStringArrayEx& l) { EXPECT_TRUE(RemoveAllOf(l, l)); }, { "a", "b" }, {} },
        { "replace in lines", [](CStringArrayEx& l) { EXPECT_EQ(ReplaceInLines(l, "cat", "dog"), 3u); },
            { "Cat cat", "none", "CAT" }, { "dog cat", "none", "dog" } },
        { "logo", [](CStringArrayEx& l) { ReplaceLogoReference(l, "file:///opt/tw/Various/Logo.gif"); },
            { "<img src=\"QuenraLogo.gif\">", "quenralogo.gif" },
            { "<img src=\"file:///opt/tw/Various/Logo.gif\">", "quenralogo.gif" } },
        // The address is a value of the attribute: a quote in it cannot end the
        // attribute, nor an "&" read as an entity.
        { "logo at an odd address",
            [](CStringArrayEx& l) { ReplaceLogoReference(l, "file:///opt/R&D \"x\" <y>/Various/Logo.gif"); },
            { "<img src=\"quenralogo.gif\" alt=\"logo\">" },
            { "<img src=\"file:///opt/R&amp;D &quot;x&quot; &lt;y&gt;/Various/Logo.gif\" alt=\"logo\">" } },
    };
    for (const EditCase& c : cases) {
        // The edit changes its argument and the table is const, so it works on a copy.
        CStringArrayEx lines = c.input;
        c.edit(lines);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

} // namespace string_array_test
} // namespace tw::text
