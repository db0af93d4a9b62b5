// How pattern texts compile: every construct of the syntax and the fixed
// readings of malformed ones, seen through what the compiled pattern matches.
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/tests/RegExpCases.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::test {
namespace reg_exp_pattern_test {

const Span kNone { -1, -1 };

class RegExpSyntax : public testing::TestWithParam<SearchCase> { };

TEST_P(RegExpSyntax, CompilesToWhatMatches)
{
    const SearchCase& row = GetParam();
    EXPECT_EQ(SearchGroups(row.pattern, row.flags, row.subject), row.groups);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Escapes, RegExpSyntax, testing::Values(
    SearchCase {R"(\x41)", 0, "zA", {{1, 2}}},
    SearchCase {R"(\xZ)", 0, "xZ", {{0, 2}}},                       // "x" without digits, then "Z"
    SearchCase {R"(\x{263A})", 0, "a\u263A", {{1, 2}}},
    SearchCase {R"(\x{41)", 0, "A", {{0, 1}}},                      // unclosed brace runs to the end
    SearchCase {R"(\x{1F600}b)", 0, "\uF600b", {{0, 2}}},            // kept to its low 16 bits
    SearchCase {R"(\u00e9)", 0, "caf\u00e9", {{3, 4}}},
    SearchCase {R"(\u263Ab)", 0, "\u263Ab", {{0, 2}}},
    SearchCase {R"(\t\n\r\f\v\a\e)", 0, "\t\n\r\f\v\a\x1b", {{0, 7}}},
    SearchCase {R"(\.\*\q)", 0, "a.*q", {{1, 4}}},                  // any other escaped character stands for itself
    SearchCase {R"(a\)", 0, "a\\", {{0, 2}}},                       // a final backslash is a literal
    SearchCase {R"(\Qa.b\E)", 0, "axb a.b", {{4, 7}}},
    SearchCase {R"(\Ua.b\E)", 0, "a.b A.B", {{4, 7}}},
    SearchCase {R"(\LAB\Ec)", 0, "ABc abc", {{4, 7}}},
    SearchCase {R"(\Qa*)", 0, "aa*", {{1, 3}}},                     // unclosed quote runs to the end
    SearchCase {R"(a\Eb)", 0, "ab", {{0, 2}}}                       // "\E" outside a quote vanishes
));

INSTANTIATE_TEST_SUITE_P(Literals, RegExpSyntax, testing::Values(
    SearchCase {"ab{", 0, "xab", {{1, 2}}},                          // the "{" takes "b" away with it
    SearchCase {"ab{", 0, "b", {}},
    SearchCase {"a)b", 0, "ab", {{0, 1}}},                           // ")" closing nothing ends the pattern
    SearchCase {"a)b", 0, "b", {}},
    SearchCase {"*a", 0, "x*a", {{1, 3}}},                           // a leading operator is a literal
    SearchCase {"a}", 0, "a}", {{0, 2}}},
    SearchCase {"a-b:c]", 0, "a-b:c]", {{0, 6}}},
    SearchCase {"ab(?#note", 0, "ab", {{0, 2}}},                     // unclosed comment runs to the end
    SearchCase {"a(?#x)b", 0, "ab", {{0, 2}}},
    SearchCase {"", 0, "abc", {{0, 0}}},
    SearchCase {"a b # note\nc", REX_EXTENDED, "abc", {{0, 3}}},
    SearchCase {"a b", 0, "a b", {{0, 3}}},
    SearchCase {"a#b", 0, "a#b", {{0, 3}}}
));

INSTANTIATE_TEST_SUITE_P(Quantifiers, RegExpSyntax, testing::Values(
    SearchCase {"a**", 0, "aa*", {{0, 3}}},                          // the second "*" is a literal
    SearchCase {"a**", 0, "aa", {}},
    SearchCase {"x{2}?", 0, "xxx", {{0, 2}}},                        // an exact count ignores "?"
    SearchCase {"x{2}?", 0, "x", {}},
    SearchCase {"x{2}+x", 0, "xxx", {{0, 3}}},
    SearchCase {"x{2,}", 0, "xxxx", {{0, 4}}},
    SearchCase {"x{1,2}", 0, "xxx", {{0, 2}}},
    SearchCase {"x{3,1}", 0, "xxxx", {{0, 3}}},                      // a maximum below the minimum is raised
    SearchCase {"x{ 2 , 3 }", 0, "xxxx", {{0, 3}}},
    SearchCase {"x{1234567}", 0, "x", {}},                           // six digits count: 123456
    SearchCase {"bx{y}", 0, "b", {{0, 1}}},                          // no number: the atom is dropped
    SearchCase {"bx{,3}", 0, "bxx", {{0, 1}}},
    SearchCase {"bx{0}", 0, "bx", {{0, 1}}},
    SearchCase {"a*?", 0, "aaa", {{0, 0}}},
    SearchCase {"a*??", 0, "a?", {{0, 2}}},                          // lazy, then a literal "?"
    SearchCase {"a?+a", 0, "a", {}},
    SearchCase {"(?i)*", 0, "x", {{0, 0}}}                           // a quantifier on the empty node
));

INSTANTIATE_TEST_SUITE_P(Classes, RegExpSyntax, testing::Values(
    SearchCase {"[]abc]", 0, "abc] ]abc]", {}},                       // a class with no members, then "abc]"
    SearchCase {"[^]", 0, "\n", {{0, 1}}},
    SearchCase {"[^]x]", 0, "ax]", {{0, 3}}},                        // "[^]" closes at once
    SearchCase {"[a-c]+", 0, "xabcd", {{1, 4}}},
    SearchCase {"[c-a]", 0, "abc", {}},                              // a reversed range holds nothing
    SearchCase {"[-a]+", 0, "x-a", {{1, 3}}},
    SearchCase {"[a-]+", 0, "x-a", {{1, 3}}},
    SearchCase {"[a-c-e]+", 0, "b-e", {{0, 3}}},                     // "-" after a range is a member
    SearchCase {"[.*+?(){}|$]+", 0, "x.*+?(){}|$", {{1, 11}}},
    SearchCase {R"([\d_]+)", 0, "ab1_2c", {{2, 5}}},
    SearchCase {R"([\A\1]+)", 0, "xA\\1", {{1, 4}}},                 // escapes stand for their own character
    SearchCase {R"([\b])", 0, "a\b", {{1, 2}}},                      // backspace inside a class
    SearchCase {R"([a\Gb]+)", 0, "ab", {{0, 2}}},                    // "\G" vanishes inside a class
    SearchCase {R"([\x41-\x43]+)", 0, "xABCD", {{1, 4}}},
    SearchCase {"[a b]", REX_EXTENDED, " b", {{1, 2}}},
    SearchCase {"[ab", 0, "xb", {{1, 2}}},                           // unclosed class runs to the end
    SearchCase {"[[:^digit:]]", 0, "12a", {{2, 3}}},
    SearchCase {"[:digit:]+", 0, "a57", {{1, 3}}},                   // a POSIX class alone
    SearchCase {"[[:alpha:][:digit:]]+", 0, "-a1-", {{1, 3}}},
    SearchCase {"[[:xdigit:]]+", 0, "xfA9g", {{1, 4}}},
    SearchCase {"[[:blank:]]+", 0, "a \tb", {{1, 3}}},
    SearchCase {"[[:punct:]]", 0, "a1 !", {{3, 4}}},
    SearchCase {"[[:foo:]]", 0, "foo:", {}},                         // unknown name: matches nothing
    SearchCase {"[[:^foo:]]", 0, "foo:", {}},
    SearchCase {"[[:alpha:]]", 0, "\u00e9", {}},                     // ASCII only
    SearchCase {"[[:^alpha:]]", 0, "\u00e9", {{0, 1}}},
    SearchCase {"[a-c]", REX_NOCASE, "xB", {{1, 2}}},
    SearchCase {"[X]", REX_NOCASE, "x", {{0, 1}}},
    SearchCase {"[[:upper:]]", REX_NOCASE, "aB", {{1, 2}}},          // POSIX classes are not widened
    SearchCase {"[^a]", REX_NOCASE, "A", {}},
    SearchCase {".", 0, "\n\r", {{1, 2}}},
    SearchCase {".", REX_DOTALL, "\n", {{0, 1}}},
    SearchCase {R"(\w+)", 0, "-a_1-", {{1, 4}}},
    SearchCase {R"(\W)", 0, "a_1-", {{3, 4}}},
    SearchCase {R"(\s)", 0, "a\fb c", {{3, 4}}},                     // forward "\s" has no form feed
    SearchCase {R"(\S+)", 0, " ab ", {{1, 3}}},
    SearchCase {R"(\d+)", 0, "a42", {{1, 3}}},
    SearchCase {R"(\D)", 0, "4a", {{1, 2}}}
));

INSTANTIATE_TEST_SUITE_P(Assertions, RegExpSyntax, testing::Values(
    SearchCase {"^a", 0, "ba", {}},
    SearchCase {"^a", REX_MULTILINE, "b\na", {{2, 3}}},
    SearchCase {"a$", 0, "a\n", {}},
    SearchCase {"a$", REX_MULTILINE, "a\nb", {{0, 1}}},
    SearchCase {R"(\Aa)", REX_MULTILINE, "b\na", {}},
    SearchCase {R"(a\z)", 0, "a\n", {}},
    SearchCase {R"(a\Z)", 0, "a\r\n", {{0, 1}}},
    SearchCase {R"(\bb)", 0, "ab b", {{3, 4}}},
    SearchCase {R"(\Bb)", 0, "b ab", {{3, 4}}},
    SearchCase {R"(\Gb)", 0, "ab", {{1, 2}}},                        // without REX_SEARCHSTART "\G" is empty
    SearchCase {R"(\Gb)", REX_SEARCHSTART, "ab", {}}
));

INSTANTIATE_TEST_SUITE_P(Groups, RegExpSyntax, testing::Values(
    SearchCase {"(a)(b(c))", 0, "abc", {{0, 3}, {0, 1}, {1, 3}, {2, 3}}},
    SearchCase {"(ab", 0, "ab", {{0, 2}, {0, 2}}},                  // unclosed group runs to the end
    SearchCase {"(?:a)(b)", 0, "ab", {{0, 2}, {1, 2}}},
    SearchCase {"(?<n>a)(b)", 0, "ab", {{0, 2}, {1, 2}, {0, 1}}},  // named groups come after plain ones
    SearchCase {"(?'n'a)(?P<m>b)", 0, "ab", {{0, 2}, {0, 1}, {1, 2}}},
    SearchCase {"(?<x>a)|(?<X>b)", 0, "b", {{0, 1}, {0, 1}}},       // one name, one number
    SearchCase {"(?<3>a)", 0, "a", {{0, 1}, kNone, kNone, {0, 1}}},
    SearchCase {R"((?<n>a)\k<N>)", 0, "aa", {{0, 2}, {0, 1}}},
    SearchCase {R"((?<n>a)\k'n')", 0, "aa", {{0, 2}, {0, 1}}},
    SearchCase {R"((a)\k<1>\g1)", 0, "aaa", {{0, 3}, {0, 1}}},
    SearchCase {R"((a)\k<zz>)", 0, "aa", {}},                        // no such name: never matches
    SearchCase {R"(ab\k)", 0, "abab", {{0, 4}}},                     // no number: group 0, the text so far
    SearchCase {R"((a)\8)", 0, "a", {}},
    SearchCase {"(?=a)", 0, "ba", {{1, 1}}},
    SearchCase {"(?<=b)a", 0, "aba", {{2, 3}}},
    SearchCase {"(?<!b)a", 0, "baa", {{2, 3}}},
    SearchCase {"(?>a)", 0, "a", {{0, 1}}},
    SearchCase {"(?", 0, "x", {{0, 0}}}
));

INSTANTIATE_TEST_SUITE_P(Modifiers, RegExpSyntax, testing::Values(
    SearchCase {"(?i)ab|cd", 0, "CD", {{0, 2}}},                     // in force for later alternatives
    SearchCase {"(?i)ab|cd", 0, "AB", {{0, 2}}},
    SearchCase {"(?i:a)b", 0, "AB", {}},
    SearchCase {"(?i:a)b", 0, "Ab", {{0, 2}}},
    SearchCase {"(a(?i)b)c", 0, "aBC", {}},                          // ends with its group
    SearchCase {"(a(?i)b)c", 0, "aBc", {{0, 3}, {0, 2}}},
    SearchCase {"(?i)a(?-i)b", 0, "AB", {}},
    SearchCase {"(?i)a(?-i)b", 0, "Ab", {{0, 2}}},
    SearchCase {"(?s).", 0, "\n", {{0, 1}}},
    SearchCase {"(?m)^b", 0, "a\nb", {{2, 3}}},
    SearchCase {"(?i(a)b)", 0, "AB", {{0, 2}, {0, 1}}},             // "(?i(" takes the alternation from "("
    SearchCase {"(?x)a b", 0, "a b", {{0, 3}}}                       // unknown letters are skipped
));

INSTANTIATE_TEST_SUITE_P(Conditionals, RegExpSyntax, testing::Values(
    SearchCase {"(?(?=a)ab|cd)", 0, "cd", {{0, 2}}},
    SearchCase {"(?(?=a)ab|cd)", 0, "ab", {{0, 2}}},
    SearchCase {"(?(a)ab|cd)", 0, "xab", {{1, 3}}},                  // not a group: a look-ahead
    SearchCase {"(?<n>a)?(?(n)b|c)", 0, "ab", {{0, 2}, {0, 1}}},
    SearchCase {"(?<n>a)?(?(N)b|c)", 0, "c", {{0, 1}, kNone}},
    SearchCase {"(a)?(?( 1 )b|c|d)", 0, "d", {{0, 1}, kNone}},       // further "|" belong to the no branch
    SearchCase {"(a)?(?(1)b)", 0, "x", {{0, 0}, kNone}}              // an absent branch matches empty
));
// clang-format on

TEST(RegExpPattern, NamesAreFoundWithoutCase)
{
    const CRegExpPattern pattern(u"(x)(?<Alpha>a)(?<beta>b)(?<ALPHA>c)", 0);
    EXPECT_EQ(pattern.GetGroupCount(), 3);
    EXPECT_EQ(pattern.FindGroupByName(u"alpha"), 2);
    EXPECT_EQ(pattern.FindGroupByName(u"BETA"), 3);
    EXPECT_EQ(pattern.FindGroupByName(u"gamma"), -3);
    EXPECT_EQ(pattern.FindGroupByName(u"alph"), -3);
}

TEST(RegExpPattern, NullTextNeverMatches)
{
    const CRegExpPattern pattern(nullptr, 0);
    EXPECT_FALSE(pattern.HasRoot());
    EXPECT_TRUE(pattern.GetCompileStatus().isOk());
    EXPECT_FALSE(pattern.Search(u"").IsMatched());
}

TEST(RegExpPattern, CompilingAgainReplacesEverything)
{
    CRegExpPattern pattern(u"(?<n>a)(b)", 0);
    ASSERT_EQ(pattern.GetGroupCount(), 2);
    const std::u16string text = u"c";
    pattern.Compile(text.data(), text.size(), REX_NOCASE);
    EXPECT_EQ(pattern.GetGroupCount(), 0);
    EXPECT_EQ(pattern.FindGroupByName(u"n"), -3);
    EXPECT_EQ(pattern.GetFlags(), REX_NOCASE);
    EXPECT_TRUE(pattern.Search(u"C").IsMatched());
}

TEST(RegExpPattern, GroupsNestUpToTheLimit)
{
    const auto nested = [](int depth) {
        std::u16string pattern(std::size_t(depth), u'(');
        pattern += u'a';
        pattern.append(std::size_t(depth), u')');
        return pattern;
    };
    const std::u16string deepest = nested(CRegExpPattern::kMaxGroupDepth);
    const CRegExpPattern fits(deepest.c_str(), 0);
    EXPECT_TRUE(fits.GetCompileStatus().isOk());
    EXPECT_EQ(fits.GetGroupCount(), CRegExpPattern::kMaxGroupDepth);
    EXPECT_TRUE(fits.Search(u"a").IsMatched());

    const std::u16string tooDeep = nested(100000);
    const CRegExpPattern refused(tooDeep.c_str(), 0);
    EXPECT_FALSE(refused.HasRoot());
    EXPECT_EQ(refused.GetCompileStatus().message(), "regular expression nests groups deeper than 250 levels");
    EXPECT_FALSE(refused.Search(u"a").IsMatched());
}

} // namespace reg_exp_pattern_test
} // namespace tw::test
