// The failure memo of repeats: a search with it finds the same match and
// the same groups, spends the same steps and gives up with the same status
// as one that tries every repetition; where captures steer the rest of the
// match (back-references, conditionals) the memo stays off.
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/tests/RegExpCases.h"
#include "platform/codec/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tw::test {
namespace reg_exp_memo_test {

struct MemoCase {
    const char* pattern;
    std::uint32_t flags;
    std::string subject;
};

std::ostream& operator<<(std::ostream& out, const MemoCase& row)
{
    return out << "/" << row.pattern << "/ flags " << row.flags << " on \"" << row.subject << "\"";
}

struct Outcome {
    std::vector<std::int32_t> elements;
    std::string status;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    out << "[";
    for (const std::int32_t element : outcome.elements)
        out << " " << element;
    return out << " ] " << (outcome.status.empty() ? "ok" : outcome.status);
}

Outcome SearchWith(const CRegExpPattern& pattern, const std::u16string& subject, bool memo, const CRegExpLimits* limits)
{
    CRegExpMatchState state;
    state.SetFailureMemo(memo);
    if (limits != nullptr)
        state.SetLimits(*limits);
    const CRegExpResult result = pattern.Search(subject, -1, &state);
    return { result.GetElements(), state.GetStatus().isOk() ? std::string() : state.GetStatus().message() };
}

class RegExpMemoed : public testing::TestWithParam<MemoCase> { };

TEST_P(RegExpMemoed, ChangesNoResultStepOrStatus)
{
    const MemoCase& row = GetParam();
    const CRegExpPattern pattern(codec::utf8ToUtf16(row.pattern).c_str(), row.flags);
    const std::u16string subject = codec::utf8ToUtf16(row.subject);
    EXPECT_EQ(SearchWith(pattern, subject, true, nullptr), SearchWith(pattern, subject, false, nullptr));
    // Every step budget up to the one the search needs gives up at the same point or finds the same match,
    // so the memo counts each repetition it passes over exactly as trying it would.
    for (std::int64_t steps = 1; steps <= 4000; steps += steps < 400 ? 1 : 37) {
        const CRegExpLimits limits { steps, 1 << 20, 100 };
        ASSERT_EQ(SearchWith(pattern, subject, true, &limits), SearchWith(pattern, subject, false, &limits))
            << steps << " steps";
    }
    // Memory budgets: the stacks grow as far as they would have.
    for (std::int64_t bytes = 32; bytes <= 2048; bytes += 32) {
        const CRegExpLimits limits { 1'000'000, bytes, 100 };
        ASSERT_EQ(SearchWith(pattern, subject, true, &limits), SearchWith(pattern, subject, false, &limits))
            << bytes << " bytes";
    }
}

// Nested repeats that fail or match late, captures inside repeats, alternatives and look-arounds around
// them, right to left; then patterns whose captures steer the match, where the memo must stay off.
INSTANTIATE_TEST_SUITE_P(Patterns, RegExpMemoed,
    testing::Values(MemoCase { "(a+)+b", 0, "aaaaaaaaaa!b" }, MemoCase { "(a+)+b", 0, "aaaaaaab" },
        MemoCase { "(a|aa)+b", 0, "aaaaaaaaac" }, MemoCase { "(?:a|ab)*c", 0, "ababababaabd" },
        MemoCase { "(x+x+)+y", 0, "xxxxxxxxx" }, MemoCase { "^(\\w+\\s?)+$", 0, "one two three four!" },
        MemoCase { "((a)|b)+c", 0, "abbaabab" }, MemoCase { "((a)|b)+c", 0, "abbaababc" },
        MemoCase { "(?:(a)|b|ab)*(c|b)", 0, "abababx" }, MemoCase { "(?:x|(y))+(?=z)", 0, "xyxyxyxy" },
        MemoCase { "(?:ab|a)+(?:b|c)+d", 0, "abababcbcbc" }, MemoCase { "(?:(?:a|b)+c)+d", 0, "abcabcabcab" },
        MemoCase { "(?>(?:a|b)+)c|(?:a|b)+d", 0, "ababababe" }, MemoCase { "(.*?,)+x", 0, "a,b,c,d,e,f" },
        MemoCase { "(a+)+b", REX_RIGHTTOLEFT, "baaaaaaaaa" }, MemoCase { "(a+)+B", REX_NOCASE, "AaAaAaAaAb" },
        MemoCase { "(?:(a)|a)(?:ab|b)+(?(1)x|y)", 0, "abbby" }, MemoCase { "(?:a|(a))(?:ab|b)+\\1", 0, "abbba" },
        MemoCase { "(a+)+\\1b", 0, "aaaaaaa!" }, MemoCase { "(a(?1)?b)+c", 0, "aabbababaabbx" }));

TEST(RegExpMemo, CapturesThatSteerTheMatchTurnItOff)
{
    // Here the rest of the match depends on the captures made before a repetition, so a repetition that
    // failed at a position once may succeed there later: a memo would lose these matches.
    EXPECT_EQ(SearchGroups("(?:(a)|a)(?:ab|b)+(?(1)x|y)", 0, "abby"), (std::vector<Span> { { 0, 4 }, { -1, -1 } }));
    EXPECT_EQ(SearchGroups("(?:a|(a))(?:ab|b)+\\1", 0, "abba"), (std::vector<Span> { { 0, 4 }, { 0, 1 } }));
}

TEST(RegExpMemo, NestedRepeatsFailFastWithinTheSameBudget)
{
    // Without the memo this failure tries every way of splitting the run; with it each split once, and the
    // search still counts the same steps.
    const CRegExpPattern pattern(u"(a+)+b", 0);
    const std::u16string subject = std::u16string(18, u'a') + u"!b";
    EXPECT_EQ(SearchWith(pattern, subject, true, nullptr), SearchWith(pattern, subject, false, nullptr));
    EXPECT_EQ(SearchWith(pattern, subject, true, nullptr).status, "");
    const std::u16string longer = std::u16string(40, u'a') + u"!b";
    EXPECT_EQ(
        SearchWith(pattern, longer, true, nullptr).status, "regular expression search gave up after 10004200 steps");
}

} // namespace reg_exp_memo_test
} // namespace tw::test
