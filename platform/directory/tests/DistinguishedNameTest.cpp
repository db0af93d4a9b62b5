/*
 * Pins how attribute values are escaped for a distinguished name, and how such a name is counted
 * and split into its relative parts.
 */
#include "platform/directory/DistinguishedName.h"

#include <gtest/gtest.h>

namespace tw::directory {
namespace {

TEST(DistinguishedNameTest, EscapesValuesAsRfc4514Asks)
{
    EXPECT_EQ(EscapeDnValue("Smith, John/Jr"), "Smith\\, John/Jr");
    // A space is escaped only at either end and # only in first place, so the # after the leading
    // space stays plain.
    EXPECT_EQ(EscapeDnValue(" #a+b=c;d<e>\"f\\ "), "\\ #a\\+b\\=c\\;d\\<e\\>\\\"f\\\\\\ ");
    EXPECT_EQ(EscapeDnValue("#x"), "\\#x");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(EscapeDnValue(std::string_view("a\0b", 3)), "a\\00b");
    EXPECT_EQ(RdnCount("cn=" + EscapeDnValue("Smith, John/Jr") + ",dc=example"), 2U);
}

TEST(DistinguishedNameTest, CountsAndSplitsRdns)
{
    EXPECT_EQ(RdnCount("cn=a,ou=b,dc=c"), 3U);
    EXPECT_EQ(RdnCount("CN=Smith\\, John"), 1U);
    // An empty name is valid and has zero parts; a malformed one gives no count.
    EXPECT_EQ(RdnCount(""), 0U);
    EXPECT_FALSE(RdnCount("not a dn").has_value());
    EXPECT_FALSE(RdnCount("cn=a,,dc=b").has_value());
    EXPECT_EQ(FirstRdn("cn=Smith\\, John,ou=People,dc=example"), "cn=Smith\\2C John");
    // Characters beyond ASCII stay as they are: only the special ones are escaped.
    EXPECT_EQ(FirstRdn("cn=J\xC3\xBCrgen \\2B \xE4\xB8\xAD\xF0\x9F\x98\x80,dc=example"),
        "cn=J\xC3\xBCrgen \\2B \xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_FALSE(FirstRdn("").has_value());
}

} // namespace
} // namespace tw::directory
