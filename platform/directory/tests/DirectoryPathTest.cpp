/*
 * Pins how ParsePath splits a directory path into kind, host and distinguished name, which strings
 * it refuses, and how EscapeSlashes and ObjectPath write a path that ParsePath reads back.
 */
#include "platform/directory/DirectoryPath.h"

#include <gtest/gtest.h>

namespace tw::directory {
namespace {

TEST(DirectoryPathTest, ReadsTheFormsOfAPath)
{
    struct Case {
        const char* text;
        DirectoryPath::Kind kind;
        const char* host;
        const char* dn;
    };
    const Case cases[] = {
        { "LDAP://cn=alice,dc=example,dc=com", DirectoryPath::Kind::Object, "", "cn=alice,dc=example,dc=com" },
        { "LDAP://127.0.0.1:3890/dc=example,dc=com", DirectoryPath::Kind::Object, "127.0.0.1:3890",
            "dc=example,dc=com" },
        { "LDAP://dc1/cn=Smith\\, John\\/Jr,dc=example", DirectoryPath::Kind::Object, "dc1",
            "cn=Smith\\, John/Jr,dc=example" },
        { "LDAP://cn=a\\/b,dc=example", DirectoryPath::Kind::Object, "", "cn=a/b,dc=example" },
        { "ldap://rootDSE", DirectoryPath::Kind::RootDse, "", "" },
        { "LDAP://server:389/RootDSE", DirectoryPath::Kind::RootDse, "server:389", "" },
        { "GC:", DirectoryPath::Kind::GlobalCatalog, "", "" },
    };
    for (const Case& c : cases) {
        const auto path = ParsePath(c.text);
        // ASSERT ends the test here, since the lines below dereference the optional.
        ASSERT_TRUE(path.has_value()) << c.text;
        EXPECT_EQ(path->kind, c.kind) << c.text;
        EXPECT_EQ(path->host, c.host) << c.text;
        EXPECT_EQ(path->dn, c.dn) << c.text;
    }
}

// Refused are a name without a scheme, another provider's scheme, and an empty host before the
// slash.
TEST(DirectoryPathTest, RefusesWhatIsNoPath)
{
    EXPECT_FALSE(ParsePath("cn=alice,dc=example").has_value());
    EXPECT_FALSE(ParsePath("WinNT://host/user").has_value());
    EXPECT_FALSE(ParsePath("LDAP:///dc=example").has_value());
}

TEST(DirectoryPathTest, EscapesSlashesOnTheWayOut)
{
    EXPECT_EQ(EscapeSlashes("cn=a/b,dc=x"), "cn=a\\/b,dc=x");
    EXPECT_EQ(ObjectPath("", "cn=a/b,dc=x"), "LDAP://cn=a\\/b,dc=x");
    EXPECT_EQ(ObjectPath("dc1:389", "dc=x"), "LDAP://dc1:389/dc=x");
    EXPECT_EQ(ParsePath(ObjectPath("h", "cn=a/b"))->dn, "cn=a/b");
}

} // namespace
} // namespace tw::directory
