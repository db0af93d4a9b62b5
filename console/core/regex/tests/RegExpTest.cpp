/*
 * Checks a compiled pattern object through its plain interface: whether text matches anywhere,
 * what text each group took, and what status a failed search leaves. Narrow UTF-8 and UTF-16 text
 * both go through the same object. A false result can mean either no match or a search that could
 * not finish, and only the status tells them apart.
 */
#include "console/core/regex/RegExp.h"

#include "console/core/regex/RegExpPattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace reg_exp_test {

TEST(RegExp, CaseInsensitiveFilterKeepsNamesContainingAMatch)
{
    // The agent-selection filter lower-cases its text and compiles it without case.
    CRegExp filter("web", false);
    EXPECT_TRUE(filter.Match("Web01"));
    EXPECT_TRUE(filter.Match("myweb"));
    EXPECT_FALSE(filter.Match("db01"));
}

TEST(RegExp, CaseSensitiveByDefaultFlag)
{
    CRegExp exact(u"web", true);
    EXPECT_FALSE(exact.Match(u"Web01"));
    EXPECT_TRUE(exact.Match(u"a web"));
}

TEST(RegExp, MatchGroupsGivesEachGroupsText)
{
    CRegExp pattern(u"(\\w+)=(\\d+)?(x)?", true);
    std::vector<std::u16string> groups { u"stale" };
    ASSERT_TRUE(pattern.MatchGroups(u" key=", groups));
    // Element 0 is the whole match; groups 2 and 3 took no part, yet keep their places as empty
    // strings. The old content is replaced, not appended to.
    EXPECT_EQ(groups, (std::vector<std::u16string> { u"key=", u"key", u"", u"" }));

    // Without a word character the pattern fails, and the previous groups must not survive.
    EXPECT_FALSE(pattern.MatchGroups(u"===", groups));
    EXPECT_TRUE(groups.empty());
}

TEST(RegExp, Utf8TextIsMatchedAsUtf16)
{
    CRegExp pattern("caf(\u00e9)(s)?", true);
    std::vector<std::string> groups;
    ASSERT_TRUE(pattern.MatchGroups("un caf\u00e9", groups));
    EXPECT_EQ(groups, (std::vector<std::string> { "caf\u00e9", "\u00e9", "" }));
    // The count leaves out the whole match, so it is one less than the size of the vector above.
    EXPECT_EQ(pattern.GetPattern().GetGroupCount(), 2);
}

TEST(RegExp, StatusSaysWhyNothingCanMatch)
{
    std::u16string deepPattern(300, u'(');
    deepPattern += u'a';
    CRegExp deep(deepPattern, true);
    EXPECT_FALSE(deep.Match(u"a"));
    EXPECT_EQ(deep.GetStatus().message(), "regular expression nests groups deeper than 250 levels");

    CRegExp runaway(u"(x+x+)+y", true);
    EXPECT_FALSE(runaway.Match(std::u16string(5000, u'x')));
    // The limit grows with the subject: 10,000,000 steps plus 100 for each of the 5000 characters.
    EXPECT_EQ(runaway.GetStatus().message(), "regular expression search gave up after 10500000 steps");
    EXPECT_TRUE(runaway.Match(u"xxy"));
    EXPECT_TRUE(runaway.GetStatus().isOk());
}

} // namespace reg_exp_test
} // namespace tw
