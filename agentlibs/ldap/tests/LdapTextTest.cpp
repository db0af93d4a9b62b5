/*
 * Checks the text helpers that wrap search filters, split attribute lists, refuse overlong
 * arguments and cut error texts to their buffer.
 */
#include "agentlibs/ldap/LdapText.h"

#include <gtest/gtest.h>

namespace tw::agentlibs::ldap {
namespace {

TEST(LdapTextTest, FiltersAndAttributeLists)
{
    EXPECT_EQ(WrappedFilter("cn=alice"), "(&(cn=alice))");
    EXPECT_EQ(WrappedFilter("(cn=alice)"), "(&(cn=alice))");
    EXPECT_EQ(WrappedFilter("(cn=a)(sn=b)"), "(&(cn=a)(sn=b))");
    // An empty name between commas is kept and blanks are not trimmed, yet an empty text gives no
    // names instead of one empty name.
    EXPECT_EQ(SplitAttributeList("cn,,sn"), (std::vector<std::string> { "cn", "", "sn" }));
    EXPECT_EQ(SplitAttributeList(" cn"), std::vector<std::string> { " cn" });
    EXPECT_TRUE(SplitAttributeList("").empty());
}

TEST(LdapTextTest, LongTextsAreRefusedAndErrorsCutAtCharacters)
{
    EXPECT_FALSE(AnyTooLong({ std::string(kArgumentUnits, 'a') }));
    EXPECT_TRUE(AnyTooLong({ "", std::string(kArgumentUnits + 1, 'a') }));
    // Three bytes, one unit: a million of them still fit.
    std::string wide;
    for (std::size_t i = 0; i < kArgumentUnits; ++i)
        wide += "\xE4\xB8\x80";
    EXPECT_FALSE(AnyTooLong({ wide }));
    EXPECT_TRUE(AnyTooLong(std::vector<std::string> { "x", wide + "a" }));

    char error[kErrorRoom + 1];
    // The two-byte character would end one byte past kErrorRoom, so it is dropped whole instead of
    // leaving half of it.
    WriteError(error, std::string(kErrorRoom - 1, 'x') + "\xC3\xA9");
    EXPECT_EQ(std::string(error), std::string(kErrorRoom - 1, 'x'));
    WriteError(error, "short");
    EXPECT_EQ(std::string(error), "short");
}

} // namespace
} // namespace tw::agentlibs::ldap
