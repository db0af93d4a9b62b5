/*
 * Checks the list writer byte by byte and the two list readers against hand-written buffers. The
 * writer's cases form a table of entries, format and expected bytes, run through one parameterised
 * test. The expected bytes contain NULs, so they are built with the s suffix or an explicit
 * length; a plain literal would stop at the first NUL.
 */
#include "agentlibs/common/ResultList.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace result_list_test {

using tw::agentlibs::BuildResultList;
using tw::agentlibs::ListFormat;

// `name` becomes the last part of the test's name, so it must be unique and made of letters and
// digits.
struct Case {
    const char* name;
    std::vector<std::string> entries;
    ListFormat format;
    std::string bytes;
};

class ResultListTest : public testing::TestWithParam<Case> { };

TEST_P(ResultListTest, WritesEntriesTerminatorsAndEndMarker)
{
    const Case& c = GetParam();
    char* list = BuildResultList(c.entries, c.format);
    ASSERT_NE(list, nullptr);
    // The length comes from the expected bytes, because reading the list as a C string would stop
    // at its first NUL.
    EXPECT_EQ(std::string(list, c.bytes.size()), c.bytes);
    std::free(list);
}

using namespace std::string_literals;

// Literals are split where a hex digit follows an escape, since \xFFb would be read as one longer
// escape. In "a\0bc\0\0\0" the last three NULs are the terminator of "bc" and the two end bytes.
INSTANTIATE_TEST_SUITE_P(Formats, ResultListTest,
    testing::Values(Case { "EmptyDoubleNul", {}, tw::agentlibs::kDoubleNulList, "\0\0"s },
        Case { "DoubleNul", { "a", "bc" }, tw::agentlibs::kDoubleNulList, "a\0bc\0\0\0"s },
        Case { "EmptyMarked", {}, tw::agentlibs::kMarkedList, "\0\0"s },
        Case { "MarkedKeepsEmptyEntries", { "a", "", "b", "" }, tw::agentlibs::kMarkedList,
            "a\xFF\xFF"
            "b\xFF\xFF\0\0"s },
        Case { "EmptyNul", {}, tw::agentlibs::kNulList, "\0"s },
        Case { "Nul", { "x" }, tw::agentlibs::kNulList, "x\0\0"s },
        Case { "EmptySoh", {}, tw::agentlibs::kSohList, "\0"s },
        Case { "SohKeepsEmptyEntries", { "", "v" }, tw::agentlibs::kSohList, "\x01v\x01\0"s },
        Case { "NulInsideAnEntryIsABlank", { "a\0b"s, "c" }, tw::agentlibs::kNulList, "a b\0c\0\0"s },
        Case { "NulInsideADoubleNulEntryIsABlank", { "a\0\0b"s }, tw::agentlibs::kDoubleNulList, "a  b\0\0\0"s },
        Case { "TerminatorsAndNulsInsideSohEntriesAreBlanks", { "a\x01"s, "b\0c"s }, tw::agentlibs::kSohList,
            "a \x01"
            "b c\x01\0"s },
        Case { "TerminatorsInsideMarkedEntriesAreBlanks",
            { "a\xFF"
              "b"s },
            tw::agentlibs::kMarkedList, "a b\xFF\0\0"s }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReadNulSeparatedListTest, EndsAtTheFirstEmptyEntryButTheFirst)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> entries;
    };
    // In the fourth case the NUL right after that of "a" ends the list, so "b" is not read. An
    // empty first entry survives because the reader looks for the end only after it has taken one
    // entry.
    const Case cases[] = {
        { std::string("a\0\0", 3), { "a" } },
        { std::string("a\0b\0\0", 5), { "a", "b" } },
        { std::string("\0a\0\0", 4), { "", "a" } },
        { std::string("a\0\0b\0\0", 6), { "a" } },
        { std::string("\0\0", 2), { "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tw::agentlibs::ReadNulSeparatedList(c.bytes.data()), c.entries);
    EXPECT_TRUE(tw::agentlibs::ReadNulSeparatedList(nullptr).empty());
}

TEST(ReadNulSeparatedEntriesTest, ReadsTheCountedEntriesEmptyOnesIncluded)
{
    // The same bytes as in the fourth case above, but here the count ends the read, so the "b"
    // behind the empty entry is reached.
    const std::string bytes("a\0\0b\0\0", 6);
    EXPECT_EQ(tw::agentlibs::ReadNulSeparatedEntries(bytes.data(), 3), (std::vector<std::string> { "a", "", "b" }));
    EXPECT_EQ(tw::agentlibs::ReadNulSeparatedEntries(bytes.data(), 1), std::vector<std::string> { "a" });
    EXPECT_TRUE(tw::agentlibs::ReadNulSeparatedEntries(bytes.data(), 0).empty());
    EXPECT_TRUE(tw::agentlibs::ReadNulSeparatedEntries(nullptr, 2).empty());
}

} // namespace result_list_test
