/*
 * Runs the LDAP calls against a slapd with a small directory: searches, group members, changes to
 * a user and replication. Two further tests take the library away or put one in its place that
 * lacks the function for freeing its strings. Each call gets the loader and finds the library
 * anew, so a changed folder takes effect at once.
 */
#include "agentmodule/src/helperlibs/LdapCalls.h"

#include <gtest/gtest.h>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "testing/SlapdDirectorySuite.h"

namespace ldap_calls_test {

using namespace tw::quenra;

// The library is loaded for each call; its computer's directory is the
// slapd's socket (libldap reads LDAPURI once per process).
class LdapCallsTest : public tw::testsupport::SlapdDirectorySuite<helperlibs::testing::HelperLibrariesTest> { };

TEST_F(LdapCallsTest, ArgumentListsEndWithAnEmptyEntry)
{
    EXPECT_EQ(helperlibs::LdapArgumentList({}), std::string(2, '\0'));
    // Each entry ends with a null and one more closes the list: a, its null, the null of the empty
    // entry, the closing null, four in all. The length is given because the constructor would
    // otherwise stop at the first null. An empty list is two nulls, not one.
    EXPECT_EQ(helperlibs::LdapArgumentList({ "a", "" }), std::string("a\0\0\0", 4));
}

TEST_F(LdapCallsTest, SearchesSplitEntriesAtTheirFirstEquals)
{
    const auto found = helperlibs::LdapSearchEntries(
        m_libraries.loader(), helperlibs::LdapSearch::EntriesEx, {}, "(cn=alice)", "distinguishedName,cn");
    EXPECT_TRUE(found.result) << found.error;
    // Both lists keep a closing empty entry, so they are one longer than the attributes asked for.
    // Names and values pair by index.
    EXPECT_EQ(found.first, (std::vector<std::string> { "distinguishedName", "cn", "" }));
    // Only the first equals sign splits an entry; those inside the distinguished name stay in the
    // value.
    EXPECT_EQ(found.second, (std::vector<std::string> { "cn=alice,ou=People,dc=example,dc=com", "alice", "" }));
    EXPECT_EQ(found.error, "");

    const auto none
        = helperlibs::LdapSearchEntries(m_libraries.loader(), helperlibs::LdapSearch::Entries, {}, "(cn=nobody)", "x1");
    EXPECT_FALSE(none.result);
    // A search that matches nothing fails with the text Success, so callers must go by the result
    // and not by the text.
    EXPECT_EQ(none.error, "Success");
    EXPECT_TRUE(none.first.empty());
}

TEST_F(LdapCallsTest, MembersChangesAndTheirErrors)
{
    const std::string staff = "cn=Staff,ou=Groups,dc=example,dc=com";
    const auto members = helperlibs::LdapGetGroupMembers(m_libraries.loader(), staff);
    EXPECT_TRUE(members.result);
    EXPECT_EQ(members.first, std::vector<std::string> { "LDAP://cn=alice,ou=People,dc=example,dc=com" });
    const auto unchanged = helperlibs::LdapSetGroupMembers(m_libraries.loader(), staff, {}, {});
    EXPECT_TRUE(unchanged.result) << unchanged.error;
    // Values and actions shorter than the fields read as empty.
    const auto modified = helperlibs::LdapModifyUser(m_libraries.loader(), "cn=alice,ou=People,dc=example,dc=com",
        { "description", "telephoneNumber" }, { "set by the module" }, { "update" });
    EXPECT_FALSE(modified.result);
    EXPECT_FALSE(modified.error.empty());
    // The server is asked directly: the first field was written although the call as a whole
    // failed, so a failed change may be partly done.
    EXPECT_NE(s_server->search("cn=alice,ou=People,dc=example,dc=com", "base", "(objectClass=*)", "description")
                  .find("description: set by the module"),
        std::string::npos);
    const auto replicated = helperlibs::ActiveDirectoryReplicate(m_libraries.loader(), "1");
    EXPECT_FALSE(replicated.result);
    EXPECT_EQ(replicated.servers, 0);
    EXPECT_EQ(replicated.error, "The request is not supported.");
}

TEST_F(LdapCallsTest, WithoutTheLibraryNothingIsCalled)
{
    HideLibraries();
    const auto members = helperlibs::LdapGetGroupMembers(m_libraries.loader(), "cn=x");
    EXPECT_FALSE(members.result);
    EXPECT_EQ(members.error.rfind("Loading QUENRA_LDAP.dll: ", 0), 0U) << members.error;
    const auto replicated = helperlibs::ActiveDirectoryReplicate(m_libraries.loader(), "0");
    EXPECT_FALSE(replicated.result);
    EXPECT_EQ(replicated.servers, 0);
}

TEST_F(LdapCallsTest, AnExportWithoutItsFreeFunctionIsNotCalled)
{
    m_environment.set("TARNWELL_AGENTLIB_PATH", TW_LDAP_WITHOUT_FREE_PATH);
    const auto members = helperlibs::LdapGetGroupMembers(m_libraries.loader(), "cn=x");
    EXPECT_FALSE(members.result);
    EXPECT_TRUE(members.first.empty());
    // This library exports LDAPGetGroupMembers but not the free function, so the text names the
    // latter. For the next call the entry itself is absent and is named instead.
    EXPECT_EQ(members.error, "Cannot load LDAPFreeString from QUENRA_LDAP.dll");
    const auto created = helperlibs::LdapCreateUser(m_libraries.loader(), "ou=People,dc=example,dc=com", "x", "");
    EXPECT_EQ(created.error, "Cannot load LDAPCreateUser from QUENRA_LDAP.dll");
}

} // namespace ldap_calls_test
