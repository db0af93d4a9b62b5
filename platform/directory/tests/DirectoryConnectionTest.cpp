#include "platform/directory/DirectoryConnection.h"

#include <gtest/gtest.h>

#include "testing/ChildProcess.h"
#include "testing/SlapdDirectorySuite.h"
#include "testing/TempFolder.h"

namespace tw::directory {
namespace {

// One slapd for the suite, the computer's directory from the first
// connection on.
class DirectoryConnectionTest : public testsupport::SlapdDirectorySuite<> { };

TEST_F(DirectoryConnectionTest, TheComputersDirectoryIsTheConfiguredOneAndBindsAsTheProcess)
{
    EXPECT_EQ(ComputerDirectoryUri(), s_server->ldapiUri());
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr) << FormatDirectoryError(status);
    EXPECT_TRUE(connection->isProtected());
    std::string context;
    ASSERT_FALSE(connection->DefaultNamingContext(context).failed());
    EXPECT_EQ(context, "dc=example,dc=com");
    // SASL EXTERNAL made the process the administrator: it may write.
    EXPECT_FALSE(
        connection->Modify("cn=bob,ou=People,dc=example,dc=com", ModifyAction::Replace, "description", { "changed" })
            .failed());
}

TEST_F(DirectoryConnectionTest, ChangesInOneRequestAreMadeAllOrNone)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    const std::string alice = "cn=alice,ou=People,dc=example,dc=com";
    const auto read = [&](const char* attribute) {
        SearchRequest request;
        request.base = alice;
        request.scope = SearchScope::Base;
        request.attributes = std::vector<std::string> { attribute };
        std::vector<std::string> values;
        connection->Search(request, [&](DirectoryEntry& entry) {
            for (const DirectoryAttribute& found : entry.attributes)
                values = found.values;
        });
        return values;
    };
    EXPECT_FALSE(connection
                     ->Modify(alice,
                         { { ModifyAction::Replace, "description", { "one", "two" } },
                             { ModifyAction::Replace, "mail", { "alice@example.com" } } })
                     .failed());
    EXPECT_EQ(read("description"), (std::vector<std::string> { "one", "two" }));
    EXPECT_EQ(read("mail"), std::vector<std::string> { "alice@example.com" });
    // The second change breaks the schema: the first is not made either.
    EXPECT_TRUE(
        connection
            ->Modify(alice,
                { { ModifyAction::Clear, "description", {} }, { ModifyAction::Replace, "noSuchAttribute", { "x" } } })
            .failed());
    EXPECT_EQ(read("description"), (std::vector<std::string> { "one", "two" }));
    EXPECT_FALSE(connection->Modify(alice, { { ModifyAction::Clear, "description", {} } }).failed());
    EXPECT_TRUE(read("description").empty());
}

TEST_F(DirectoryConnectionTest, PagedSearchesHandOverEveryEntry)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    SearchRequest request;
    request.base = "dc=example,dc=com";
    request.filter = "(|(objectClass=user)(objectClass=group))";
    request.attributes = std::vector<std::string> { "cn" };
    request.pageSize = 1;
    request.sizeLimit = 1000000;
    std::vector<std::string> names;
    EXPECT_FALSE(connection->Search(request, [&](DirectoryEntry& entry) { names.push_back(entry.dn); }).failed());
    EXPECT_EQ(names.size(), 4U);
}

TEST_F(DirectoryConnectionTest, TypesComeFromTheSubschema)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open(s_server->hostPort(), nullptr, status);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->isProtected());
    EXPECT_EQ(connection->TypeOf("objectSid"), AdsType::OctetString);
    EXPECT_EQ(connection->TypeOf("cn"), AdsType::CaseIgnoreString); // through its supertype name
    EXPECT_EQ(connection->TypeOf("member"), AdsType::DnString);
    EXPECT_EQ(connection->TypeOf("isCriticalSystemObject"), AdsType::Boolean);
    EXPECT_EQ(connection->TypeOf("accountExpires"), AdsType::LargeInteger);
    EXPECT_EQ(connection->TypeOf("objectClass"), AdsType::ObjectClass);
}

TEST_F(DirectoryConnectionTest, ALogonBindsOverStartTlsOnly)
{
    DirectoryStatus status;
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "old-secret" };
    const auto connection = DirectoryConnection::Open(s_server->hostPort(), &bob, status);
    ASSERT_NE(connection, nullptr) << FormatDirectoryError(status);
    EXPECT_TRUE(connection->isProtected());

    const Logon wrong { bob.user, "wrong" };
    EXPECT_EQ(DirectoryConnection::Open(s_server->hostPort(), &wrong, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), "The user name or password is incorrect.");

    testsupport::SlapdServer plain(false);
    std::string error;
    ASSERT_TRUE(plain.start(error)) << error;
    EXPECT_EQ(DirectoryConnection::Open(plain.hostPort(), &bob, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), kNotProtectedText);
}

TEST_F(DirectoryConnectionTest, PasswordsChangeOnlyOnProtectedConnections)
{
    DirectoryStatus status;
    const auto plain = DirectoryConnection::Open(s_server->hostPort(), nullptr, status);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FormatDirectoryError(plain->SetPassword("cn=bob,ou=People,dc=example,dc=com", "x")), kNotProtectedText);
    const auto local = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(local, nullptr);
    ASSERT_FALSE(local->SetPassword("cn=bob,ou=People,dc=example,dc=com", "new-secret").failed());
    const Logon bob { "cn=bob,ou=People,dc=example,dc=com", "new-secret" };
    EXPECT_NE(DirectoryConnection::Open(s_server->hostPort(), &bob, status), nullptr) << FormatDirectoryError(status);
    ASSERT_FALSE(local->SetPassword(bob.user, "old-secret").failed());
}

TEST_F(DirectoryConnectionTest, ChangesReportTheServersAnswers)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    const std::string dn = "cn=carol,ou=People,dc=example,dc=com";
    ASSERT_FALSE(connection->Add(dn, { { "objectClass", { "user" } }, { "cn", { "carol" } } }).failed());
    EXPECT_EQ(FormatDirectoryError(connection->Add(dn, { { "objectClass", { "user" } }, { "cn", { "carol" } } })),
        "The object already exists.");
    ASSERT_FALSE(connection->Rename(dn, "cn=carol", "ou=Groups,dc=example,dc=com").failed());
    EXPECT_EQ(FormatDirectoryError(connection->Delete(dn)), "There is no such object on the server.");
    EXPECT_FALSE(connection->Delete("cn=carol,ou=Groups,dc=example,dc=com").failed());
}

TEST_F(DirectoryConnectionTest, AnObjectIsCheckedByItsDn)
{
    DirectoryStatus status;
    const auto connection = DirectoryConnection::Open({}, nullptr, status);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->CheckObject("cn=bob,ou=People,dc=example,dc=com").failed());
    EXPECT_EQ(FormatDirectoryError(connection->CheckObject("cn=nobody,ou=People,dc=example,dc=com")),
        "There is no such object on the server.");
}

// Without a configured directory there is no computer's directory. libldap
// reads its configuration once, so a child of its own checks that.
TEST(DirectoryConfigurationTest, DISABLED_NoConfigurationMeansNoDirectory)
{
    EXPECT_FALSE(ComputerDirectoryUri().has_value());
    DirectoryStatus status;
    EXPECT_EQ(DirectoryConnection::Open({}, nullptr, status), nullptr);
    EXPECT_EQ(FormatDirectoryError(status), "The specified domain either does not exist or could not be contacted.");
}

TEST(DirectoryConfigurationTest, NoConfigurationMeansNoDirectory)
{
    testsupport::TempFolder home("tw-ldap-home");
    home.write("ldap.conf", "# nothing configured\n");
    EXPECT_EQ(
        testsupport::runToEnd(
            { { "/proc/self/exe", "--gtest_filter=DirectoryConfigurationTest.DISABLED_NoConfigurationMeansNoDirectory",
                  "--gtest_also_run_disabled_tests" },
                std::vector<std::string> { "HOME=" + home.path().string(), "LDAPNOINIT=1", "PATH=/usr/bin:/bin" }, {},
                {}, home.file("child.log") }),
        0)
        << home.read("child.log");
}

} // namespace
} // namespace tw::directory
