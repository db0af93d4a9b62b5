// QUENRA_LDAP loaded as the module loads it, against a private slapd whose
// socket is the computer's directory (LDAPURI; libldap reads its
// configuration once per process, so other configurations run in a child
// of this program).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <ldap.h>

#include "agentlibs/ldap/tests/RangedMemberServer.h"
#include "base/Sanitizers.h"
#include "platform/directory/DirectoryConnection.h"
#include "testing/ChildProcess.h"
#include "testing/LimitedChild.h"
#include "testing/SharedLibrary.h"
#include "testing/SlapdDirectorySuite.h"
#include "testing/TempFolder.h"

namespace quenra_ldap_test {

using tw::testsupport::SlapdServer;

using Free = void (*)(char*);
using CanConnect = int (*)(char*);
using SetLogon = int (*)(const char*, const char*);
using SetDefaultLogon = void (*)();
using GetUserValues = int (*)(const char*, int, char**, char*);
using GetUserValuesEx = int (*)(const char*, const char*, char**, char*);
using SearchContainer = int (*)(const char*, const char*, const char*, char**, char*);
using CreateObjectEx = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char*);
using CreateUser = int (*)(const char*, const char*, const char*, char*);
using DeleteUser = int (*)(const char*, const char*, char*);
using Modify = int (*)(const char*, int, const char*, const char*, const char*, char*);
using GetGroupMembers = int (*)(const char*, char**, char*);
using SetGroupMembers = int (*)(const char*, const char*, const char*, char*);
using SetOu = int (*)(const char*, const char*, char*);
using Replicate = int (*)(int, int*, char*);
using Grant = int (*)(const char*, const char*, const char*, int, char*);
using WhoHas = int (*)(const char*, const char*, char**, char**, char*);
using Revoke = int (*)(const char*, const char*, const char*, char*);

constexpr const char* kPeople = "ou=People,dc=example,dc=com";
constexpr const char* kAlice = "cn=alice,ou=People,dc=example,dc=com";
constexpr const char* kBob = "cn=bob,ou=People,dc=example,dc=com";
constexpr const char* kStaff = "cn=Staff,ou=Groups,dc=example,dc=com";

// A list as the module builds it: each entry and a NUL, then one more NUL.
std::string list(const std::vector<std::string>& entries)
{
    // No entries give a single NUL, the empty list. An entry must not be empty or contain a NUL,
    // as a reader would take that for the end of the list or of the entry; tests that want such
    // bytes build the string by hand.
    std::string bytes;
    for (const std::string& entry : entries)
        bytes += entry + '\0';
    return bytes + '\0';
}

// The bytes of a returned list up to and including its end marker.
std::string bytesOf(const char* list)
{
    // Keeps a list that was not returned apart from an empty one, which comes out as a single NUL.
    if (list == nullptr)
        return "(none)";
    // Steps from entry to entry until one is empty, so the list must have its end marker. For
    // "cn=bob", "=" the length goes 0, 7, 9; the byte at 9 is the marker, and 10 bytes are
    // returned.
    std::size_t length = 0;
    while (list[length] != '\0')
        length += std::char_traits<char>::length(list + length) + 1;
    return std::string(list, length + 1);
}

// The objects of a list, each its entries up to its closing "=", in sorted
// order: a directory returns the objects of a search in an order of its own,
// which changes when an earlier test moves an object away and back.
std::vector<std::string> objectsOf(const std::string& list)
{
    std::vector<std::string> objects;
    std::string object;
    for (std::size_t at = 0; at < list.size() && list[at] != '\0';) {
        // Constructed from a C string, so it stops at the NUL that ends this entry although the
        // list goes on.
        const std::string entry(list.c_str() + at);
        // The NUL stays in the object's text, so that two entries "a" and "b" do not compare equal
        // to one entry "ab".
        object += entry + '\0';
        // std::exchange hands the finished object over and leaves an empty one for the next
        // entries.
        if (entry == "=")
            objects.push_back(std::exchange(object, {}));
        at += entry.size() + 1;
    }
    // Entries without a closing "=" are kept as an object of their own, so a missing end marker
    // shows up as a difference instead of vanishing.
    if (!object.empty())
        objects.push_back(object);
    std::sort(objects.begin(), objects.end());
    return objects;
}

// The directory outlives a single test, while gtest makes a new fixture object, and with it a new
// m_library, for each one. Tests therefore delete the objects they create and put back the group
// members and the password that other tests count on. Calls go through entry() with one of the
// function types above; search() wraps the call used most, and runChild() serves tests that need
// another directory configuration.
class QuenraLdapTest : public tw::testsupport::SlapdDirectorySuite<> {
protected:
    void SetUp() override
    {
        SlapdDirectorySuite::SetUp();
        // A skip in the base's set-up returns from that function alone, so without this check the
        // test would go on to the assertion below and could fail instead of being skipped.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
    }

    // The function type is the caller's word: nothing compares it with the exported function, so
    // it must agree in arguments and result. ASSERT_NE cannot be used here, as it needs a function
    // that returns void; a missing name is recorded as a failure and null is returned.
    template <typename Function> Function entry(const char* name) const
    {
        const auto function = m_library.entry<Function>(name);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    // The entries of a search of the default naming context; "(failed)" and
    // the error text when it returns 0.
    std::string search(const char* filter, const char* attributes)
    {
        // Starts as null so that a call that sets no list reads as "(none)" and not as a stray
        // pointer.
        char* entries = nullptr;
        char error[1024] = "";
        const int result = entry<GetUserValuesEx>("LDAPGetUserValuesEx")(filter, attributes, &entries, error);
        // The text is copied here, before the library's list is freed. A search without a match
        // also returns 0, so it comes back as "(failed) Success".
        std::string bytes = result == 1 ? bytesOf(entries) : std::string("(failed) ") + error;
        // Freed after a failure too, since a call that returns 0 can still have handed out an
        // empty list.
        entry<Free>("LDAPFreeString")(entries);
        return bytes;
    }

    // Runs the test `name` (DISABLED_...) of this program in a child whose
    // computer's directory is `uri` (empty: none configured).
    int runChild(const std::string& name, const std::string& uri)
    {
        // The folder must live until the child has ended and its log has been read.
        tw::testsupport::TempFolder folder("tw-ldap-child");
        // HOME points into the empty folder so that no ldaprc of the user running the tests
        // changes the child's configuration.
        std::vector<std::string> environment { "HOME=" + folder.path().string(), "PATH=/usr/bin:/bin" };
        // LDAPNOINIT makes libldap skip its configuration files and environment variables, which
        // leaves the child without a configured directory.
        if (uri.empty())
            environment.push_back("LDAPNOINIT=1");
        else
            environment.push_back("TW_TEST_LDAPURI=" + uri);
        // /proc/self/exe is this same test program. The extra flag is needed because gtest passes
        // over DISABLED_ tests even when the filter names them. The name must be exact: a filter
        // that matches nothing runs no test and exits with 0.
        const int code = tw::testsupport::runToEnd(
            { { "/proc/self/exe", "--gtest_filter=QuenraLdapTest." + name, "--gtest_also_run_disabled_tests" },
                environment, {}, {}, folder.file("child.log") });
        // The failure is recorded here with the child's output, so callers need not look at the
        // returned code.
        if (code != 0)
            ADD_FAILURE() << folder.read("child.log");
        return code;
    }

    tw::testsupport::SharedLibrary m_library { QUENRA_LDAP_LIBRARY };
};

TEST_F(QuenraLdapTest, SearchesReturnNameValueEntriesAndAnEndPerObject)
{
    // The length is given because the text holds NULs: 9 bytes for each of the two values with its
    // NUL, 2 for "=" with its NUL and 1 for the end marker make 21.
    const std::string alice("cn=alice\0sn=Smith\0=\0\0", 21);
    EXPECT_EQ(search("(cn=alice)", "cn,sn"), alice);
    // A filter without parentheses must give the same bytes as one with them.
    EXPECT_EQ(search("cn=alice", "cn,sn"), alice);
    EXPECT_EQ(search("(cn=alice)", "ADsPath,distinguishedName"),
        list({ "ADsPath=LDAP://cn=alice,ou=People,dc=example,dc=com",
            "distinguishedName=cn=alice,ou=People,dc=example,dc=com", "=" }));

    char* entries = nullptr;
    char error[1024] = "";
    // Finding nothing is told apart from an error by the text alone: the result is 0 in both
    // cases, but here the text is "Success" and the list is empty, not null.
    EXPECT_EQ(entry<GetUserValuesEx>("LDAPGetUserValuesEx")("(cn=nobody)", "", &entries, error), 0);
    EXPECT_STREQ(error, "Success");
    EXPECT_EQ(bytesOf(entries), std::string(1, '\0'));
    entry<Free>("LDAPFreeString")(entries);

    entries = nullptr;
    EXPECT_EQ(entry<GetUserValues>("LDAPGetUserValues")("(objectClass=user)", 0, &entries, error), 1);
    // Both sides go through objectsOf, since alice and bob may come back in either order. The
    // order of the entries within each object is still checked.
    EXPECT_EQ(objectsOf(bytesOf(entries)),
        objectsOf(list({ "distinguishedName=cn=alice,ou=People,dc=example,dc=com", "sAMAccountName=alice", "=",
            "distinguishedName=cn=bob,ou=People,dc=example,dc=com", "sAMAccountName=bob", "=" })));
    entry<Free>("LDAPFreeString")(entries);
}

TEST_F(QuenraLdapTest, ValuesAreRenderedByTheirSchemaTypes)
{
    // The photo is replaced by a fixed sentence. Its raw bytes could hold a NUL, which would end
    // the entry early and shift all that follows.
    EXPECT_EQ(
        search("(cn=alice)", "objectSid,objectGUID,isCriticalSystemObject,accountExpires,lastLogon,thumbnailPhoto"),
        list({ "objectSid=S-1-5-21-1004336348-1177238915-682003330-1104",
            "objectGUID={6F9619FF-8B86-D011-B42D-00C04FC964FF}", "isCriticalSystemObject=TRUE",
            "accountExpires=Never Expires.", "lastLogon=No value set",
            "thumbnailPhoto=Value of type 'Octet String' - no Conversion.", "=" }));
    // Every attribute: the directory's own order, objectClass first.
    const std::string all = search("(cn=bob)", "");
    EXPECT_EQ(all.rfind("objectClass=user\0", 0), 0U) << all;
    // The length 29 takes in the closing NUL, so the value has to be exactly FALSE and not merely
    // start that way.
    EXPECT_NE(all.find(std::string("isCriticalSystemObject=FALSE\0", 29)), std::string::npos);
}

// Values of binary syntaxes hold any bytes, NUL among them: they are octet
// strings whatever their syntax and the options of their names, never text.
TEST_F(QuenraLdapTest, BinaryValuesAreOctetStrings)
{
    tw::testsupport::TempFolder folder("tw-ldap-binary");
    // Turns the server's PEM certificate into DER, which gives the entry below a real certificate
    // in binary form.
    ASSERT_EQ(tw::testsupport::runToEnd({ { "/usr/bin/openssl", "x509", "-in", s_server->caFile(), "-outform", "DER",
                                              "-out", folder.file("cert.der") },
                  {}, {}, {}, folder.file("openssl.log") }),
        0)
        << folder.read("openssl.log");
    const std::string certificate = folder.read("cert.der");
    // The explicit length of 22 is needed because the bytes contain NULs, at which a plain literal
    // would be cut.
    const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 22);
    const std::string dn = "cn=erin,ou=People,dc=example,dc=com";
    tw::directory::DirectoryStatus status;
    // The entry is added over a connection of the test's own: the library takes values as lists of
    // NUL-ended texts, which cannot carry these bytes.
    const auto connection = tw::directory::DirectoryConnection::Open({}, nullptr, status);
    ASSERT_TRUE(connection) << tw::directory::FormatDirectoryError(status);
    status = connection->Add(dn,
        { { "objectClass", { "inetOrgPerson" } }, { "cn", { "erin" } }, { "cn;lang-de", { "Erin" } },
            { "sn", { "Binary" } }, { "jpegPhoto", { jpeg } }, { "userCertificate;binary", { certificate } } });
    ASSERT_FALSE(status.failed()) << tw::directory::FormatDirectoryError(status);

    const std::string octets = "Value of type 'Octet String' - no Conversion.";
    EXPECT_EQ(search("(sn=Binary)", "jpegPhoto,userCertificate;binary"),
        list({ "jpegPhoto=" + octets, "userCertificate;binary=" + octets, "=" }));
    // The server names a certificate asked for as userCertificate with the
    // binary transfer option: it is the value asked for, under its name.
    EXPECT_EQ(search("(sn=Binary)", "userCertificate,USERCERTIFICATE"),
        list({ "userCertificate=" + octets, "USERCERTIFICATE=" + octets, "=" }));
    // A language tag names another attribute: only the one asked for.
    EXPECT_EQ(search("(sn=Binary)", "cn,cn;lang-de"), list({ "cn=erin", "cn;lang-de=Erin", "=" }));
    const std::string all = search("(sn=Binary)", "");
    EXPECT_NE(all.find("\0jpegPhoto=" + octets + '\0'), std::string::npos) << all;
    EXPECT_NE(all.find("\0userCertificate;binary=" + octets + '\0'), std::string::npos) << all;
    // Other tests use the same directory, so the entry must go.
    ASSERT_FALSE(connection->Delete(dn).failed());
}

TEST_F(QuenraLdapTest, CreationsSendTheirAttributesInOneRequest)
{
    char error[1024] = "";
    ASSERT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, "carol", "", error), 1) << error;
    // Asks the server for sAMAccountName and gets the DN line alone: an empty account name means
    // that the attribute is not sent, rather than sent empty.
    EXPECT_EQ(s_server->search("cn=carol,ou=People,dc=example,dc=com", "base", "(objectClass=*)", "sAMAccountName"),
        "dn: cn=carol,ou=People,dc=example,dc=com\n\n");
    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "CN=carol", error), 1) << error;

    // Names and values are paired by position, so "A tester" becomes the description and "Dave D."
    // the displayName.
    const std::string names = list({ "description", "displayName" });
    const std::string values = list({ "A tester", "Dave D." });
    ASSERT_EQ(entry<CreateObjectEx>("LDAPCreateObjectEx")(
                  kPeople, "dave", "user", "dave", names.data(), values.data(), error),
        1)
        << error;
    EXPECT_EQ(search("(cn=dave)", "description,displayName,sAMAccountName"),
        list({ "description=A tester", "displayName=Dave D.", "sAMAccountName=dave", "=" }));
    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "CN=dave", error), 1) << error;

    // The common name is escaped; the relative name is the directory's form.
    ASSERT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, "Smith, John/Jr", "jsmith", error), 1) << error;
    EXPECT_EQ(search("(sAMAccountName=jsmith)", "cn,ADsPath"),
        list({ "cn=Smith, John/Jr", "ADsPath=LDAP://cn=Smith\\2C John\\/Jr,ou=People,dc=example,dc=com", "=" }));
    // Two components are refused although the first is right: the object must lie directly in the
    // container given. The escaped comma belongs to the name and does not count as a separator.
    EXPECT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "CN=Smith\\, John/Jr,ou=People", error), 0);
    EXPECT_STREQ(error, "Not a relative name: CN=Smith\\, John/Jr,ou=People");
    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "CN=Smith\\, John/Jr", error), 1) << error;
    // Deleting again proves that the call before it removed the object, and shows the text for a
    // missing one.
    EXPECT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "CN=Smith\\, John/Jr", error), 0);
    EXPECT_STREQ(error, "There is no such object on the server.");

    EXPECT_EQ(entry<CreateUser>("LDAPCreateUser")("not a dn", "x", "", error), 0);
    EXPECT_STREQ(error, "E_ADS_BAD_PATHNAME");
}

TEST_F(QuenraLdapTest, ChangesAreCommittedFieldByField)
{
    const auto modify = entry<Modify>("LDAPModifyUser");
    char error[1024] = "";
    std::string fields = list({ "description", "telephoneNumber" });
    std::string values = list({ "first", "123" });
    // Actions are read without regard to case. The second round shows the difference between the
    // two: "Update" replaces, so description holds just "second", while "replace" adds, so
    // telephoneNumber ends up with both 123 and 456.
    std::string actions = list({ "Update", "replace" });
    ASSERT_EQ(modify(kAlice, 0, fields.data(), values.data(), actions.data(), error), 1) << error;
    values = list({ "second", "456" });
    ASSERT_EQ(modify(kAlice, 0, fields.data(), values.data(), actions.data(), error), 1) << error;
    EXPECT_EQ(search("(cn=alice)", "description,telephoneNumber"),
        list({ "description=second", "telephoneNumber=123", "telephoneNumber=456", "=" }));

    // The third field fails: the first two stay.
    fields = list({ "description", "displayName", "noSuchAttribute" });
    values = list({ "third", "Alice S.", "x" });
    actions = list({ "update", "update", "update" });
    EXPECT_EQ(modify(kAlice, 0, fields.data(), values.data(), actions.data(), error), 0);
    // Compares the start of the text alone, since more may follow the server's reason.
    EXPECT_EQ(std::string(error).rfind("The attribute type specified to the directory service is not defined.", 0), 0U)
        << error;
    EXPECT_EQ(
        search("(cn=alice)", "description,displayName"), list({ "description=third", "displayName=Alice S.", "=" }));

    // Empty lists, as the module passes them for no fields, change nothing.
    const std::string none(2, '\0');
    // Two NULs read as an empty list, and a call with nothing to do counts as a success.
    EXPECT_EQ(modify(kAlice, 0, none.data(), none.data(), none.data(), error), 1) << error;

    // "Password" is an attribute like any other; missing values read as empty.
    fields = list({ "Password", "telephoneNumber" });
    // One value for two fields. The call stops at the first field, which the schema does not know,
    // so telephoneNumber is not reached.
    values = list({ "x" });
    actions = list({ "update", "clear" });
    EXPECT_EQ(modify(kAlice, 0, fields.data(), values.data(), actions.data(), error), 0);
    EXPECT_EQ(std::string(error).rfind("The attribute type specified to the directory service is not defined.", 0), 0U)
        << error;
}

TEST_F(QuenraLdapTest, PasswordsChangeOverTheLocalSocket)
{
    char error[1024] = "";
    std::string fields = list({ "password" });
    std::string values = list({ "new-secret" });
    const std::string actions = list({ "update" });
    // The second argument is 1 here; the call above, where the name "Password" is refused as an
    // unknown attribute, passes 0.
    ASSERT_EQ(entry<Modify>("LDAPModifyUser")(kBob, 1, fields.data(), values.data(), actions.data(), error), 1)
        << error;
    // The new password binds over StartTLS.
    ASSERT_EQ(entry<SetLogon>("LDAPSetLogon")(kBob, "new-secret"), 1);
    char* entries = nullptr;
    // A container that names a host and port sends the search over TCP instead of the local
    // socket, so the stored logon is really used to bind.
    const std::string container = "LDAP://" + s_server->hostPort() + "/" + kPeople;
    EXPECT_EQ(entry<SearchContainer>("LDAPSearchContainer")(container.c_str(), "(cn=bob)", "sn", &entries, error), 1)
        << error;
    EXPECT_EQ(bytesOf(entries), list({ "sn=Jones", "=" }));
    entry<Free>("LDAPFreeString")(entries);
    // The logon stays set in the library until it is dropped. The change back to the old password
    // has to run as the default identity again, not as bob.
    entry<SetDefaultLogon>("LDAPSetDefaultLogon")();
    // AnExplicitLogonSearchesOverStartTlsOnly binds with the old password, so it must be restored
    // here.
    values = list({ "old-secret" });
    ASSERT_EQ(entry<Modify>("LDAPModifyUser")(kBob, 1, fields.data(), values.data(), actions.data(), error), 1)
        << error;
    // LDAPModifyObject knows no password rule.
    EXPECT_EQ(entry<Modify>("LDAPModifyObject")(kBob, 1, fields.data(), values.data(), actions.data(), error), 0);
}

TEST_F(QuenraLdapTest, DISABLED_PasswordsAreRefusedOverPlainTcp)
{
    char error[1024] = "";
    const std::string fields = list({ "password" });
    const std::string values = list({ "new-secret" });
    const std::string actions = list({ "update" });
    EXPECT_EQ(entry<Modify>("LDAPModifyUser")(kBob, 1, fields.data(), values.data(), actions.data(), error), 0);
    EXPECT_STREQ(error,
        "Setting password: The connection is not protected: passwords are sent only over TLS or a local socket.");
}

TEST_F(QuenraLdapTest, PasswordsAreRefusedOverPlainTcp)
{
    runChild("DISABLED_PasswordsAreRefusedOverPlainTcp", s_server->ldapUri());
}

TEST_F(QuenraLdapTest, AnExplicitLogonSearchesOverStartTlsOnly)
{
    char error[1024] = "old";
    EXPECT_EQ(entry<SetLogon>("LDAPSetLogon")(kBob, "old-secret"), 1);
    // A null password is refused without touching the stored logon. The refusal by the plain
    // server below proves it: had bob's logon been lost, that search would have been anonymous and
    // would have succeeded.
    EXPECT_EQ(entry<SetLogon>("LDAPSetLogon")(kAlice, nullptr), 0); // keeps bob
    char* entries = nullptr;
    std::string container = "LDAP://" + s_server->hostPort() + "/" + kPeople;
    EXPECT_EQ(entry<SearchContainer>("LDAPSearchContainer")(container.c_str(), "(cn=bob)", "cn", &entries, error), 1)
        << error;
    EXPECT_EQ(bytesOf(entries), list({ "cn=bob", "=" }));
    entry<Free>("LDAPFreeString")(entries);

    // A second server that offers no protected connection. With a logon set, the search must fail
    // before the password is sent, instead of falling back to an open bind or an anonymous one.
    SlapdServer plain(false);
    std::string reason;
    ASSERT_TRUE(plain.start(reason)) << reason;
    container = "LDAP://" + plain.hostPort() + "/" + kPeople;
    entries = nullptr;
    EXPECT_EQ(entry<SearchContainer>("LDAPSearchContainer")(container.c_str(), "(cn=bob)", "cn", &entries, error), 0);
    EXPECT_STREQ(error, "The connection is not protected: passwords are sent only over TLS or a local socket.");
    // The failed search still hands out an empty list, which the caller has to free.
    EXPECT_EQ(bytesOf(entries), std::string(1, '\0'));
    entry<Free>("LDAPFreeString")(entries);

    // Without a logon the search is anonymous, and reads.
    entry<SetDefaultLogon>("LDAPSetDefaultLogon")();
    // The pointer still holds the list freed above, so it is cleared before it is passed again.
    entries = nullptr;
    EXPECT_EQ(entry<SearchContainer>("LDAPSearchContainer")(container.c_str(), "(cn=bob)", "cn", &entries, error), 1);
    entry<Free>("LDAPFreeString")(entries);
}

// A directory that hands out a large group's members in ranges: the list
// holds every range, not the first alone.
TEST_F(QuenraLdapTest, LargeGroupsAreReadRangeByRange)
{
    const std::string group = "cn=Many,ou=Groups,dc=example,dc=com";
    std::vector<std::string> members;
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        members.push_back("cn=user" + std::to_string(i) + ",ou=People,dc=example,dc=com");
        // The list is expected to give paths, in the order in which the server holds the members.
        paths.push_back("LDAP://" + members.back());
    }
    // Reads the group once from a server that returns at most rangeSize members per answer. The
    // result, the list and the error text are joined into one string, so a single comparison also
    // proves that the error stayed empty.
    const auto read = [&](std::size_t rangeSize) {
        RangedMemberServer server(group, members, rangeSize);
        EXPECT_FALSE(server.uri().empty());
        // Remembered so that the computer's directory can be put back after the call.
        const std::string directory = tw::directory::ComputerDirectoryUri().value_or(std::string());
        // A null handle sets libldap's default for the whole process, which is how the library
        // under test is led to this server.
        EXPECT_EQ(ldap_set_option(nullptr, LDAP_OPT_URI, server.uri().c_str()), LDAP_OPT_SUCCESS);
        char* list = nullptr;
        char error[1024] = "";
        const int result = entry<GetGroupMembers>("LDAPGetGroupMembers")(group.c_str(), &list, error);
        std::string bytes = std::to_string(result) + ":" + bytesOf(list) + error;
        entry<Free>("LDAPFreeString")(list);
        // Must run before the server goes out of scope and whatever the call returned; otherwise
        // later tests would look for their directory at an address nobody serves. The checks in
        // this lambda are EXPECT_, which do not leave early.
        EXPECT_EQ(ldap_set_option(nullptr, LDAP_OPT_URI, directory.c_str()), LDAP_OPT_SUCCESS);
        return bytes;
    };
    // With five members, 2 needs three answers (2, 2, 1), 4 needs two with a single member in the
    // last, 5 fits the group exactly, and 9 is more than there is to return.
    for (const std::size_t rangeSize : { 2, 4, 5, 9 }) {
        SCOPED_TRACE(rangeSize);
        EXPECT_EQ(read(rangeSize), "1:" + list(paths));
    }
}

TEST_F(QuenraLdapTest, GroupMembersAndMoves)
{
    // Puts the result in front of the list, so that an empty group ("1:" and the end marker) and a
    // missing one ("0:(none)") can be told apart.
    const auto members = [&](const char* group) {
        char* list = nullptr;
        char error[1024] = "";
        const int result = entry<GetGroupMembers>("LDAPGetGroupMembers")(group, &list, error);
        std::string bytes = std::to_string(result) + ":" + bytesOf(list);
        entry<Free>("LDAPFreeString")(list);
        return bytes;
    };
    EXPECT_EQ(members("cn=Empty,ou=Groups,dc=example,dc=com"), std::string("1:\0", 3));
    EXPECT_EQ(members("cn=None,ou=Groups,dc=example,dc=com"), "0:(none)");

    char error[1024] = "";
    ASSERT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, "a/b", "", error), 1) << error;
    // Led by an empty entry; an empty entry after a member ends the list.
    const std::string add = std::string("\0", 1) + kBob + '\0' + "CN=a/b," + kPeople + '\0' + '\0';
    ASSERT_EQ(entry<SetGroupMembers>("LDAPSetGroupMembers")(kStaff, add.data(), list({}).data(), error), 1) << error;
    // The empty entry after alice ends the list, so the entry after it is not read. If it were,
    // removing that unknown member would fail the call.
    const std::string stopped = std::string(kAlice) + '\0' + '\0' + "cn=x,dc=example,dc=com" + '\0' + '\0';
    ASSERT_EQ(entry<SetGroupMembers>("LDAPSetGroupMembers")(kStaff, list({}).data(), stopped.data(), error), 1)
        << error;
    EXPECT_EQ(members(kStaff),
        "1:" + list({ "LDAP://cn=bob,ou=People,dc=example,dc=com", "LDAP://cn=a\\/b,ou=People,dc=example,dc=com" }));

    // Chosen with a slash to show that the error text names the member in its escaped form, c\/d,
    // and not as it was passed.
    const std::string missing = list({ "cn=c/d,dc=example,dc=com" });
    EXPECT_EQ(entry<SetGroupMembers>("LDAPSetGroupMembers")(kStaff, list({}).data(), missing.data(), error), 0);
    EXPECT_EQ(std::string(error).rfind("Error removing cn=c\\/d,dc=example,dc=com - ", 0), 0U) << error;

    // The new container comes first and the object's present DN second.
    ASSERT_EQ(
        entry<SetOu>("LDAPSetOU")("ou=Groups,dc=example,dc=com", ("CN=a/b," + std::string(kPeople)).c_str(), error), 1)
        << error;
    // Asked of the server itself, one level below Groups. The attribute list "1.1" requests no
    // attributes, so the DN line is the whole answer.
    EXPECT_EQ(s_server->search("ou=Groups,dc=example,dc=com", "one", "(cn=a/b)", "1.1"),
        "dn: cn=a/b,ou=Groups,dc=example,dc=com\n\n");
    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")("ou=Groups,dc=example,dc=com", "cn=a/b", error), 1) << error;
    // Brings Staff back to alice alone, which MembershipsFollowTheirObject relies on. The
    // membership of a/b needs no removal, since it went with the deletion.
    const std::string restore = list({ kAlice });
    const std::string bob = list({ kBob });
    ASSERT_EQ(entry<SetGroupMembers>("LDAPSetGroupMembers")(kStaff, restore.data(), bob.data(), error), 1) << error;
}

// A directory that keeps no links of its own leaves a group naming the DN
// an object had: the memberships follow a move and go with a deletion, so
// an object made later under that DN is no member of anything. The name's
// brackets stand for themselves in the search for its groups.
TEST_F(QuenraLdapTest, MembershipsFollowTheirObject)
{
    const std::string groups = "ou=Groups,dc=example,dc=com";
    const std::string empty = "cn=Empty," + groups;
    const std::string carol = "cn=carol (temp)," + std::string(kPeople);
    const std::string moved = "cn=carol (temp)," + groups;
    // Whether `group` names carol in `container`.
    const auto names = [&](const std::string& group, const std::string& container) {
        // Parentheses are part of a filter's syntax, so those in the name are written as \28 and
        // \29.
        const std::string filter = "(member=cn=carol \\28temp\\29," + container + ")";
        // A base search looks at the group entry alone, so any answer at all means that the group
        // names carol.
        return !s_server->search(group, "base", filter, "1.1").empty();
    };
    char error[1024] = "";
    ASSERT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, "carol (temp)", "", error), 1) << error;
    const std::string add = list({ carol });
    const std::string none = list({});
    // Two groups, so that a move or deletion that corrects just the first group found would be
    // noticed.
    for (const std::string& group : { std::string(kStaff), empty })
        ASSERT_EQ(entry<SetGroupMembers>("LDAPSetGroupMembers")(group.c_str(), add.data(), none.data(), error), 1)
            << error;

    ASSERT_EQ(entry<SetOu>("LDAPSetOU")(groups.c_str(), carol.c_str(), error), 1) << error;
    for (const std::string& group : { std::string(kStaff), empty }) {
        // The old DN must be gone and the new one present; looking for the new one alone would
        // miss a group that names both.
        EXPECT_FALSE(names(group, kPeople)) << group;
        EXPECT_TRUE(names(group, groups)) << group;
    }

    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")(groups.c_str(), "cn=carol (temp)", error), 1) << error;
    for (const std::string& group : { std::string(kStaff), empty })
        EXPECT_FALSE(names(group, groups)) << group;
    // Alice is still a member: the deletion took out carol's value and not the whole attribute.
    EXPECT_FALSE(s_server->search(kStaff, "base", std::string("(member=") + kAlice + ")", "1.1").empty());

    // Takes the first DN again. A membership left behind by the move would now apply to this new
    // object.
    ASSERT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, "carol (temp)", "", error), 1) << error;
    EXPECT_FALSE(names(kStaff, kPeople));
    ASSERT_EQ(entry<DeleteUser>("LDAPDeleteUser")(kPeople, "cn=carol (temp)", error), 1) << error;
}

TEST_F(QuenraLdapTest, CanConnectWritesItsStatus)
{
    char error[1024] = "";
    // gtest redirects the file descriptor itself, so text printed from inside the loaded library
    // is caught too.
    testing::internal::CaptureStdout();
    const int result = entry<CanConnect>("LDAPCanConnect")(error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# LDAP status: Success\n");
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(error, "Success");
}

// Runs in the child that the next test starts without a configured directory. The buffer is filled
// beforehand to show that the call leaves it alone, so a caller cannot expect an error text in
// this case.
TEST_F(QuenraLdapTest, DISABLED_WithoutADirectoryNothingIsWritten)
{
    char error[1024] = "untouched";
    testing::internal::CaptureStdout();
    EXPECT_EQ(entry<CanConnect>("LDAPCanConnect")(error), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(error, "untouched");
}

TEST_F(QuenraLdapTest, WithoutADirectoryNothingIsWritten)
{
    // The empty address makes runChild set LDAPNOINIT instead of naming a directory.
    runChild("DISABLED_WithoutADirectoryNothingIsWritten", "");
}

TEST_F(QuenraLdapTest, NoReplicationAndNoExtendedRights)
{
    char error[1024] = "";
    // Starts at a value other than 0, so that the check shows the call has set it.
    int servers = 7;
    EXPECT_EQ(entry<Replicate>("ActiveDirectoryReplicate")(1, &servers, error), 0);
    EXPECT_EQ(servers, 0);
    EXPECT_STREQ(error, "The request is not supported.");

    const char* right = "00299570-246d-11d0-a768-00aa006e0529";
    // Alice exists, but this directory keeps no security descriptor for her, so the call fails on
    // reading it. The object missing in the next call fails one step earlier, with a different
    // text.
    EXPECT_EQ(entry<Grant>("ActiveDirectoryGrantExtendedRight")(kAlice, "EXAMPLE\\bob", right, 0, error), 0);
    EXPECT_STREQ(error, "Failed to get security descriptor: E_ADS_PROPERTY_NOT_FOUND");
    EXPECT_EQ(entry<Revoke>("ActiveDirectoryRevokeExtendedRight")("cn=none,dc=example,dc=com", "bob", right, error), 0);
    EXPECT_STREQ(error, "ADsGetObject failed: There is no such object on the server.");
    char* granted = nullptr;
    char* denied = nullptr;
    EXPECT_EQ(entry<WhoHas>("ActiveDirectoryWhoHasExtendedRight")(kAlice, right, &granted, &denied, error), 0);
    // Both lists stay null on failure, so there is nothing to free here.
    EXPECT_EQ(granted, nullptr);
    EXPECT_EQ(denied, nullptr);
    EXPECT_STREQ(error, "Failed to get security descriptor: E_ADS_PROPERTY_NOT_FOUND");
    // The same text is expected again below. Clearing the buffer makes sure that it comes from the
    // next call and is not left over.
    error[0] = '\0';
    EXPECT_EQ(entry<Revoke>("ActiveDirectoryRevokeExtendedRight")(kAlice, "bob", right, error), 0);
    EXPECT_STREQ(error, "Failed to get security descriptor: E_ADS_PROPERTY_NOT_FOUND");
    error[0] = '\0';
    EXPECT_EQ(entry<Grant>("ActiveDirectoryGrantExtendedRight")(kAlice, "EXAMPLE\\bob", right, 1, error), 0);
    EXPECT_STREQ(error, "Failed to get security descriptor: E_ADS_PROPERTY_NOT_FOUND");
}

TEST_F(QuenraLdapTest, OverlongArgumentsFailBeforeAnythingIsSent)
{
    // 2^20 + 1 characters.
    const std::string longName(1048577, 'x');
    char error[1024] = "";
    EXPECT_EQ(entry<CreateUser>("LDAPCreateUser")(kPeople, longName.c_str(), "", error), 0);
    EXPECT_STREQ(error, "Argument too long.");
    const std::string fields = list({ "description" });
    // The long text is one value within a list here, so the limit also holds for what the lists
    // contain.
    const std::string values = list({ longName });
    EXPECT_EQ(
        entry<Modify>("LDAPModifyUser")(kAlice, 1, fields.data(), values.data(), list({ "update" }).data(), error), 0);
    EXPECT_STREQ(error, "Argument too long.");
    // This function has no error buffer, so the result 0 is all that a caller learns.
    EXPECT_EQ(entry<SetLogon>("LDAPSetLogon")(kBob, longName.c_str()), 0);
}

// A list of more entries than memory can hold as the library's own list
// fails the call with that reason, where the allocation failure was thrown
// out of the export and ended the calling process.
TEST_F(QuenraLdapTest, AListMemoryCannotHoldFailsTheCall)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    // 2 << 20 is 2,097,152 entries of two bytes each, about 4 MiB as text. Held as std::string
    // objects of 32 bytes, their size in 64-bit libstdc++, they would take 64 MiB, more than the
    // 48 MiB allowed below.
    std::string many;
    for (int count = 0; count < (2 << 20); ++count)
        many += std::string("a") + '\0';
    many += '\0';
    const std::string none = list({});
    const std::string one = list({ "description" });
    // Each call gets the error buffer from the loop, so that result and text are judged in one
    // place.
    struct Case {
        const char* what;
        std::function<int(char*)> call;
    };
    const Case cases[] = {
        { "members to add",
            [&](char* error) {
                return entry<SetGroupMembers>("LDAPSetGroupMembers")(kStaff, many.data(), none.data(), error);
            } },
        { "fields to change",
            [&](char* error) {
                return entry<Modify>("LDAPModifyObject")(kAlice, 0, many.data(), one.data(), none.data(), error);
            } },
        { "attributes of a new object",
            [&](char* error) {
                return entry<CreateObjectEx>("LDAPCreateObjectEx")(
                    kPeople, "dave", "user", "", many.data(), many.data(), error);
            } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The verdict has to be a single bool, as that is what the helper passes back. The result
        // and the text are therefore compared inside the function that runs under the limit.
        const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
            char error[1024] = "";
            return each.call(error) == 0 && std::string(error) == "Out of memory";
        });
        // An empty optional, meaning no verdict came back, differs from true and fails the test as
        // well.
        EXPECT_EQ(failed, std::optional<bool>(true));
    }
}

} // namespace quenra_ldap_test
