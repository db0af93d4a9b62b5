/*
 * Checks the list of domains kept as registry values, where the value's name is the domain's ID in
 * hexadecimal and its text is the domain's name. The list under test and the checks work on the
 * same registry, so a test can plant values that the list did not write. Formatting a domain's
 * sub-key needs no registry and is tested without the fixture.
 */
#include "common/security/DomainList.h"

#include "common/security/SecurityKeyPaths.h"
#include "common/security/tests/SecurityTestFolder.h"

namespace tw::security {
namespace domain_list_test {

constexpr const char* kIdentity = "00-1A-2B-3C-4D-5E";

class DomainListTest : public SecurityTestFolder { };

TEST_F(DomainListTest, WritesReadsAndRemovesDomains)
{
    const CDomainList list(m_registry);
    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    EXPECT_FALSE(list.Read(kIdentity, kKnownDomains, names, ids));

    ASSERT_TRUE(list.Write(kIdentity, kKnownDomains, "Acme", 0x2A));
    ASSERT_TRUE(list.Write(kIdentity, kKnownDomains, "Default Quenra Domain", 0));
    // The ID decides which value is written, so this renames domain 0x2A instead of adding a third
    // entry, and the domain keeps its place before domain 0.
    ASSERT_TRUE(list.Write(kIdentity, kKnownDomains, "Acme East", 0x2A));
    EXPECT_EQ(*m_registry.getString(securityKeyPath(kIdentity, kKnownDomains), "0000002a"), "Acme East");

    ASSERT_TRUE(list.Read(kIdentity, kKnownDomains, names, ids));
    EXPECT_EQ(names, (std::vector<std::string> { "Acme East", "Default Quenra Domain" }));
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 0x2A, 0 }));

    ASSERT_TRUE(list.Remove(kIdentity, kKnownDomains, 0x2A));
    EXPECT_FALSE(list.Remove(kIdentity, kKnownDomains, 0x2A));
    ASSERT_TRUE(list.Read(kIdentity, kKnownDomains, names, ids));
    EXPECT_EQ(ids, std::vector<std::uint32_t> { 0 });
}

TEST_F(DomainListTest, IgnoresValuesThatAreNotDomains)
{
    const std::string path = securityKeyPath(kIdentity, kKnownDomains);
    ASSERT_TRUE(m_registry.createKey(path));
    ASSERT_TRUE(m_registry.setString(path, "not hex", "x"));
    ASSERT_TRUE(m_registry.setString(path, "12zz", "x"));
    // Nine hexadecimal digits are more than a 32-bit ID can have.
    ASSERT_TRUE(m_registry.setString(path, "123456789", "x"));
    ASSERT_TRUE(m_registry.setString(path, "", "x"));
    // The name is a well-formed ID, but the value is a number and not a text, so it is passed
    // over.
    ASSERT_TRUE(m_registry.setDword(path, "00000005", 5));
    // Capitals and fewer than eight digits are both accepted: FF is read as 255.
    ASSERT_TRUE(m_registry.setString(path, "FF", "upper"));

    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    ASSERT_TRUE(CDomainList(m_registry).Read(kIdentity, kKnownDomains, names, ids));
    EXPECT_EQ(names, std::vector<std::string> { "upper" });
    EXPECT_EQ(ids, std::vector<std::uint32_t> { 0xFF });
}

TEST(DomainSubKeyTest, FormatsTheDomainsKeyPath)
{
    // 42 is hexadecimal 2A, filled up with zeros to eight digits.
    EXPECT_EQ(CDomainList::FormatSubKey(kConsoleDomainKeysPattern, 42), "KOR\\Management Console\\Domain 0000002A");
    EXPECT_EQ(
        CDomainList::FormatSubKey(kConsoleDomainKeysPattern, 0xDEADBEEF), "KOR\\Management Console\\Domain DEADBEEF");
}

} // namespace domain_list_test
} // namespace tw::security
