// How compiled patterns match: backtracking order, captures, look-around,
// recursion, right-to-left searches, search starts and the limits that end
// runaway searches.
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/tests/RegExpCases.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tw::test {
namespace reg_exp_search_test {

const Span kNone { -1, -1 };

class RegExpMatching : public testing::TestWithParam<SearchCase> { };

TEST_P(RegExpMatching, FindsTheFirstMatch)
{
    const SearchCase& row = GetParam();
    EXPECT_EQ(SearchGroups(row.pattern, row.flags, row.subject), row.groups);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Repeats, RegExpMatching, testing::Values(
    SearchCase {"a*", 0, "bbb", {{0, 0}}},
    SearchCase {"(a*)+b", 0, "aaac", {}},                            // repetitions that cannot move end the loop
    SearchCase {"(a*)*", 0, "x", {{0, 0}, kNone}},
    SearchCase {"a+?", 0, "aaa", {{0, 1}}},
    SearchCase {"a{2,3}?", 0, "aaa", {{0, 2}}},
    SearchCase {"a{2,3}?b", 0, "aaab", {{0, 4}}},
    SearchCase {"x*+x", 0, "xxx", {}},
    SearchCase {"a++b", 0, "aab", {{0, 3}}},
    SearchCase {"a*ab", 0, "aaab", {{0, 4}}},
    SearchCase {"(a+?)(a*)", 0, "aaa", {{0, 3}, {0, 1}, {1, 3}}},
    SearchCase {"(a|b)+", 0, "ab", {{0, 2}, {1, 2}}},                // a group in a repetition keeps its last pass
    SearchCase {"(ab){2}", 0, "ababab", {{0, 4}, {2, 4}}},
    SearchCase {"(a{2})*", 0, "aaaaa", {{0, 4}, {2, 4}}},
    SearchCase {"(?:ab|a)+?c", 0, "abac", {{0, 4}}},
    SearchCase {"(a|ab)(c|bcd)(d*)", 0, "abcd", {{0, 4}, {0, 1}, {1, 4}, {4, 4}}},
    SearchCase {"(?:a|ab)*c", 0, "abac", {{0, 4}}},                  // a repetition given another way is
    SearchCase {"^(?:a|ab)+c", 0, "abac", {{0, 4}}},                 // followed by as many more as fit
    SearchCase {"(a|ab)*?c", 0, "abac", {{0, 4}, {2, 3}}}
));

INSTANTIATE_TEST_SUITE_P(Captures, RegExpMatching, testing::Values(
    SearchCase {"(a)|b", 0, "b", {{0, 1}, kNone}},
    SearchCase {R"(\1(a))", 0, "aa", {}},
    SearchCase {R"((a)\1)", 0, "aa", {{0, 2}, {0, 1}}},
    SearchCase {R"((a)\1)", REX_NOCASE, "aA", {{0, 2}, {0, 1}}},
    SearchCase {R"((a\1))", 0, "aa", {{0, 2}, {0, 2}}},             // an open group counts up to the position
    SearchCase {R"((a*)b\1)", 0, "b", {{0, 1}, {0, 0}}},            // an empty capture always matches
    SearchCase {"(?>x*)x", 0, "xxx", {}},
    SearchCase {"(?>a|ab)c", 0, "abc", {}},
    SearchCase {"(?=(a))a", 0, "a", {{0, 1}, {0, 1}}},              // captures in a positive look-ahead stay
    SearchCase {"(?:(?!(a))|a)(b)", 0, "ab", {{0, 2}, kNone, {1, 2}}}, // those of a failed negative one do not
    SearchCase {"(?<=ab)c", 0, "abc", {{2, 3}}},
    SearchCase {"(?<=a+)b", 0, "aaab", {{3, 4}}},                   // a look-behind may have any length
    SearchCase {"(?<=(a+))b", 0, "aaab", {{3, 4}, {0, 3}}},
    SearchCase {"(?(1)b|c)", 0, "c", {{0, 1}}},
    SearchCase {"(a)?(?(1)b|c)", 0, "ab", {{0, 2}, {0, 1}}}
));

INSTANTIATE_TEST_SUITE_P(Anchors, RegExpMatching, testing::Values(
    SearchCase {"abc$", 0, "abc\n", {}},
    SearchCase {R"(abc\Z)", 0, "abc\n", {{0, 3}}},
    SearchCase {"^abc", REX_MULTILINE, "x\nabc", {{2, 5}}},
    SearchCase {"^b", REX_MULTILINE, "a\rb", {{2, 3}}},             // a lone carriage return ends a line
    SearchCase {"^$", REX_MULTILINE, "a\r\n", {{3, 3}}},            // not between carriage return and line feed
    SearchCase {"a$", REX_MULTILINE, "a\r\n", {{0, 1}}}
));

INSTANTIATE_TEST_SUITE_P(Recursion, RegExpMatching, testing::Values(
    SearchCase {R"(\((?:[^()]|(?R))*\))", 0, "x(a(b)c)y", {{1, 8}}},
    SearchCase {"(a|b(?1))", 0, "bba", {{0, 3}, {0, 3}}},
    SearchCase {"(?<p>a|b(?R<p>))", 0, "bba", {{0, 3}, {0, 3}}},
    SearchCase {"(?<p>a|b(?&p))", 0, "ba", {{0, 1}, {0, 1}}},      // "(?&p)" is not a recursion: empty modifiers
    SearchCase {"a(?5)b", 0, "ab", {{0, 2}}},                        // no such group: matches empty
    SearchCase {"(?R)", 0, "abc", {}},                               // left recursion fails instead of looping
    SearchCase {"(a|(?R))", 0, "b", {}},
    SearchCase {"(a|(?R))", 0, "a", {{0, 1}, {0, 1}}},
    SearchCase {"(?R)?a", 0, "a", {{0, 1}}}
));

INSTANTIATE_TEST_SUITE_P(RightToLeft, RegExpMatching, testing::Values(
    SearchCase {"ab", REX_RIGHTTOLEFT, "abab", {{2, 4}}},
    SearchCase {R"((\d+))", REX_RIGHTTOLEFT, "a12b345", {{4, 7}, {4, 7}}},
    SearchCase {"(a)(b)", REX_RIGHTTOLEFT, "ab", {{0, 2}, {0, 1}, {1, 2}}},
    SearchCase {R"(\1(a))", REX_RIGHTTOLEFT, "aa", {{0, 2}, {1, 2}}}, // matched leftwards: the group first
    SearchCase {"a(?=b)", REX_RIGHTTOLEFT, "abab", {{2, 3}}},
    SearchCase {R"(\s)", REX_RIGHTTOLEFT, "a\f", {{1, 2}}},          // right to left "\s" holds form feed
    SearchCase {"^a", REX_RIGHTTOLEFT, "aa", {{0, 1}}}
));
// clang-format on

std::u16string Repeated(char16_t c, std::size_t count, std::u16string_view tail = {})
{
    return std::u16string(count, c) + std::u16string(tail);
}

TEST(RegExpSearch, StartsWhereAsked)
{
    const CRegExpPattern pattern(u"a", 0);
    EXPECT_EQ(pattern.Search(u"aaa", 2).GetGroupStart(0), 2);
    EXPECT_EQ(pattern.Search(u"aaa", 3).IsMatched(), false);

    const CRegExpPattern empty(u"", 0);
    EXPECT_TRUE(empty.Search(u"abc", 3).IsMatched());
    EXPECT_FALSE(empty.Search(u"abc", 4).IsMatched()); // beyond the end: nothing is tried

    const CRegExpPattern leftwards(u"", REX_RIGHTTOLEFT);
    EXPECT_EQ(leftwards.Search(u"abc", 9).GetGroupStart(0), 3);
    EXPECT_EQ(leftwards.Search(u"abc", 1).GetGroupStart(0), 1);
}

TEST(RegExpSearch, SearchStartFollowsMatches)
{
    const CRegExpPattern pattern(u"\\Ga", REX_SEARCHSTART);
    CRegExpMatchState state;
    const CRegExpResult first = pattern.Search(u"aab", 1, &state);
    EXPECT_EQ(first.GetGroupStart(0), 1);
    EXPECT_EQ(state.GetSearchStart(), 2);
    EXPECT_FALSE(pattern.Search(u"aab", state.GetSearchStart(), &state).IsMatched());
    EXPECT_FALSE(pattern.Search(u"baa", 0).IsMatched()); // "\G" holds only where the search began
}

TEST(RegExpSearch, ResultReadsMissingElementsAsNothing)
{
    const CRegExpResult none;
    EXPECT_FALSE(none.IsMatched());
    EXPECT_EQ(none.GetGroupCount(), 0);
    EXPECT_EQ(none.GetGroupStart(0), -1);
    const CRegExpResult found = CRegExpPattern(u"(a)", 0).Search(u"a");
    EXPECT_EQ(found.GetElements(), (std::vector<std::int32_t> { 1, 1, 0, 1, 0, 1 }));
    EXPECT_EQ(found.GetGroupEnd(2), -1);
    EXPECT_EQ(found.GetGroupStart(-1), -1);
}

TEST(RegExpSearch, CatastrophicBacktrackingRunsOutOfSteps)
{
    const CRegExpPattern pattern(u"(a+)+b", 0);
    const std::u16string subject = Repeated(u'a', 40);
    CRegExpMatchState state;
    EXPECT_FALSE(pattern.Search(subject, -1, &state).IsMatched());
    EXPECT_EQ(state.GetStatus().message(), "regular expression search gave up after 10004000 steps");

    state.SetLimits({ 1000, 1 << 20, 100 });
    EXPECT_FALSE(pattern.Search(subject, -1, &state).IsMatched());
    EXPECT_EQ(state.GetStatus().message(), "regular expression search gave up after 1000 steps");

    // The state serves the next search afresh.
    EXPECT_TRUE(pattern.Search(u"aab", -1, &state).IsMatched());
    EXPECT_TRUE(state.GetStatus().isOk());
}

struct LongSubjectCase {
    const char16_t* pattern;
    std::u16string subject;
    Span match;
};

std::u16string LogText(std::size_t bytes, std::u16string_view tail)
{
    const std::u16string line = u"2024-03-10 12:10:10 [INFO] worker3: request 1234 served in 17 ms\n";
    std::u16string text;
    while (text.size() < bytes)
        text += line;
    return text + std::u16string(tail);
}

TEST(RegExpSearch, MatchesAfterLongRunsAreFound)
{
    // Each start position in the run costs work in proportion to the rest of the run; the match must still
    // be found, within the limits, on a megabyte of subject.
    constexpr std::size_t kRun = 1 << 20;
    const std::u16string log = LogText(kRun, u"[FATAL] disk0: full\n");
    const auto logEnd = std::int32_t(log.size());
    const LongSubjectCase cases[] = {
        { u"a+b", Repeated(u'a', kRun, u"cab"), { kRun + 1, kRun + 3 } },
        { u"\\w+z", Repeated(u'a', kRun, u" az"), { kRun + 1, kRun + 3 } },
        { u"(?<=a+)b", Repeated(u'a', kRun, u"b"), { kRun, kRun + 1 } },
        { u"a*?c", Repeated(u'a', kRun, u"c"), { 0, kRun + 1 } },
        { u"^a++$", Repeated(u'a', kRun), { 0, kRun } },
        { u"\\[(FATAL)\\] (\\w+):", log, { logEnd - 20, logEnd - 6 } },
        { u".*full", log, { logEnd - 20, logEnd - 1 } },
    };
    for (const LongSubjectCase& row : cases) {
        const CRegExpPattern pattern(row.pattern, 0);
        CRegExpMatchState state;
        const CRegExpResult result = pattern.Search(row.subject, -1, &state);
        EXPECT_TRUE(state.GetStatus().isOk()) << state.GetStatus().message();
        EXPECT_EQ(Span(result.GetGroupStart(0), result.GetGroupEnd(0)), row.match);
    }
}

TEST(RegExpSearch, CatastrophicPatternsStillGiveUpOnLongSubjects)
{
    // The run of "a" at the end of a log, with no "b" after it.
    const CRegExpPattern pattern(u"(a+)+b", 0);
    const std::u16string subject = LogText(4096, Repeated(u'a', 40));
    CRegExpMatchState state;
    EXPECT_FALSE(pattern.Search(subject, -1, &state).IsMatched());
    EXPECT_EQ(state.GetStatus().message(),
        "regular expression search gave up after " + std::to_string(CRegExpLimits::ForSubject(subject.size()).steps)
            + " steps");
}

TEST(RegExpSearch, SkippedStartPositionsChangeNoResult)
{
    // Anchors, first characters and leading runs let the search pass over start positions; trying every
    // one of them instead finds the same match and the same groups.
    const char16_t* const patterns[] = { u"^ab", u"\\Gab", u"a+b", u"[bc]+(a)", u"(?:x|a)*a", u"(a)?b\\1", u"(?=b)\\w",
        u"a*?(b)", u"(?<=a)b+", u"\\w+\\d|c" };
    const char16_t* const subjects[] = { u"", u"ab", u"xaab", u"cbcab", u"aabab1", u"bbbx", u"xyzb" };
    for (const char16_t* text : patterns) {
        const CRegExpPattern pattern(text, REX_SEARCHSTART);
        for (const char16_t* subject : subjects) {
            for (const std::int32_t start : { -1, 1 }) {
                CRegExpMatchState every;
                every.SetStartShortcuts(false);
                EXPECT_EQ(
                    pattern.Search(subject, start).GetElements(), pattern.Search(subject, start, &every).GetElements());
            }
        }
    }
}

TEST(RegExpSearch, StacksStayWithinTheirMemory)
{
    const CRegExpPattern pattern(u"(a)*", 0);
    CRegExpMatchState state;
    state.SetLimits({ 1'000'000, 4096, 100 });
    EXPECT_FALSE(pattern.Search(Repeated(u'a', 1000), -1, &state).IsMatched());
    EXPECT_EQ(state.GetStatus().message(), "regular expression search needs more than 4096 bytes of stack");
    EXPECT_TRUE(pattern.Search(Repeated(u'a', 10), -1, &state).IsMatched());
}

TEST(RegExpSearch, RecursionDepthIsBounded)
{
    const CRegExpPattern pattern(u"a(?R)?", 0);
    EXPECT_EQ(pattern.Search(Repeated(u'a', 100)).GetGroupEnd(0), 100);

    CRegExpMatchState state;
    EXPECT_FALSE(pattern.Search(Repeated(u'a', 100000), -1, &state).IsMatched());
    EXPECT_EQ(state.GetStatus().message(), "regular expression search nests deeper than 2000 levels");
}

TEST(RegExpSearch, LongSubjectsNeedNoDeepStack)
{
    // Repetitions loop instead of nesting, whatever the subject's length.
    const CRegExpPattern pattern(u"(?:(a)|b)*c", 0);
    const std::u16string subject = Repeated(u'a', 200000, u"c");
    const CRegExpResult result = pattern.Search(subject);
    EXPECT_EQ(result.GetGroupEnd(0), 200001);
    EXPECT_EQ(result.GetGroupStart(1), 199999);
}

TEST(RegExpSearch, OnePatternServesThreadsAtOnce)
{
    const CRegExpPattern pattern(u"(\\w+)@(\\w+)", 0);
    std::vector<std::thread> threads;
    std::vector<int> found(4, 0);
    for (std::size_t t = 0; t < found.size(); ++t) {
        threads.emplace_back([&pattern, &found, t] {
            CRegExpMatchState state;
            for (int i = 0; i < 200; ++i)
                found[t] += pattern.Search(u"mail: user@example now", -1, &state).GetGroupStart(2) == 11 ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found, (std::vector<int> { 200, 200, 200, 200 }));
}

} // namespace reg_exp_search_test
} // namespace tw::test
