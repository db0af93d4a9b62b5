#include "agentlibs/ldap/LdapText.h"

#include <gtest/gtest.h>

namespace tw::agentlibs::ldap {
namespace {

TEST(LdapTextTest, ListsEndAtTheirFirstEmptyEntryButTheFirst)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        { std::string("a\0\0", 3), { "a" } },
        { std::string("a\0b\0\0", 5), { "a", "b" } },
        { std::string("\0a\0\0", 4), { "", "a" } },
        { std::string("a\0\0b\0\0", 6), { "a" } },
        { std::string("\0\0", 2), { "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitUtf8List(c.bytes.data()), c.entries);
    EXPECT_TRUE(SplitUtf8List(nullptr).empty());
}

TEST(LdapTextTest, FiltersAndAttributeLists)
{
    EXPECT_EQ(WrappedFilter("cn=alice"), "(&(cn=alice))");
    EXPECT_EQ(WrappedFilter("(cn=alice)"), "(&(cn=alice))");
    EXPECT_EQ(WrappedFilter("(cn=a)(sn=b)"), "(&(cn=a)(sn=b))");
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
    WriteError(error, std::string(kErrorRoom - 1, 'x') + "\xC3\xA9");
    EXPECT_EQ(std::string(error), std::string(kErrorRoom - 1, 'x'));
    WriteError(error, "short");
    EXPECT_EQ(std::string(error), "short");
}

} // namespace
} // namespace tw::agentlibs::ldap
