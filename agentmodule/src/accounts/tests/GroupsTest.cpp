/*
 * Checks how groups are listed, read and changed, using account files written below a private
 * root. The files give each test one member by primary group only, members by list, and a listed
 * member without an account. Reading is checked by looking up record fields by key. The changing
 * calls need root, so the second test makes its read-only checks first and skips the rest for
 * other users.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "agentmodule/src/accounts/Groups.h"
#include "platform/security/Accounts.h"
#include "testing/PrivateAccounts.h"

namespace groups_test {

using namespace tw::quenra;
using namespace tw::quenra::accounts;

// Gives a field's value as text, numbers in decimal. An absent key yields "<missing>", which keeps
// it apart from a field that is there but empty.
std::string valueText(const Record& record, std::string_view key)
{
    for (const Field& f : record)
        if (f.key == key)
            return std::holds_alternative<std::string>(f.value) ? std::get<std::string>(f.value)
                                                                : std::to_string(std::get<std::int64_t>(f.value));
    return "<missing>";
}

class GroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ann belongs to users only through group id 100 here, as the group file does not list her
        // there.
        m_root.folder().write("etc/passwd",
            "root:x:0:0:root:/root:/bin/sh\nann:x:1000:100::/home/ann:/bin/sh\nbob:x:1001:1001::/home/bob:/bin/sh\n");
        m_root.folder().write(
            "etc/shadow", "root:*:19000:0:99999:7:::\nann:x:19000:0:99999:7:::\nbob:x:19000:0:99999:7:::\n");
        // ghost is listed in sudo but has no passwd entry, which is what makes it read as a
        // deleted account.
        m_root.folder().write("etc/group", "root:x:0:\nsudo:x:27:bob,ghost\nusers:x:100:bob\nbob:x:1001:\n");
        m_root.folder().write("etc/gshadow", "root:*::\nsudo:*::bob,ghost\nusers:*::bob\nbob:*::\n");
    }

    tw::testsupport::PrivateAccounts m_root;
    tw::accounts::LocalAccounts m_accounts;
};

TEST_F(GroupsTest, ListsWithEveryMembersOption)
{
    // Option "0" leaves the members out, so sudo, the second group, has one field only.
    const auto none = GetAllGroups(m_accounts, GroupKind::Local, "0");
    ASSERT_TRUE(none.has_value());
    ASSERT_EQ(none->size(), 4U);
    EXPECT_EQ((*none)[1].fields.size(), 1U);

    const auto named = GetGroup(m_accounts, GroupKind::Local, "users", "1");
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(valueText(named->fields, "member_0"), "ann"); // primary group first
    EXPECT_EQ(valueText(named->fields, "usage_0"), "User");
    EXPECT_EQ(valueText(named->fields, "member_1"), "bob");
    EXPECT_EQ(valueText(named->fields, "members"), "2");

    // Option "2" puts the computer's name before each member and gives no usage fields.
    const auto domainForm = GetGroup(m_accounts, GroupKind::Local, "sudo", "2");
    const std::string computer = tw::secdesc::localDomainName();
    EXPECT_EQ(valueText(domainForm->fields, "member_0"), computer + "\\bob");
    EXPECT_EQ(valueText(domainForm->fields, "usage_0"), "<missing>");
    EXPECT_EQ(valueText(GetGroup(m_accounts, GroupKind::Local, "sudo", "1")->fields, "usage_1"), "DeletedAccount");

    const auto global = GetGroup(m_accounts, GroupKind::Global, "users", "2");
    EXPECT_EQ(valueText(global->fields, "group_id"), "100");
    EXPECT_EQ(valueText(global->fields, "members"), "<missing>");
    EXPECT_EQ(valueText(GetGroup(m_accounts, GroupKind::Global, "users", "1")->fields, "member_1"), "bob");
    // Group names are case-sensitive: "Users" does not find users.
    EXPECT_FALSE(GetGroup(m_accounts, GroupKind::Local, "Users", "1").has_value());
}

TEST_F(GroupsTest, AccountGroupsAndTheirChanges)
{
    std::vector<std::string> groups;
    std::string error;
    ASSERT_TRUE(GetAccountGroups(m_accounts, GroupKind::Local, "bob", groups, error));
    // sudo and users come from their member lists, and bob from the group id 1001 in his passwd
    // entry.
    EXPECT_EQ(groups, (std::vector<std::string> { "sudo", "users", "bob" }));
    EXPECT_FALSE(GetAccountGroups(m_accounts, GroupKind::Global, "nobody", groups, error));
    EXPECT_EQ(error.rfind("NetUserGetGroups(): ", 0), 0U) << error;

    // A wrong type is refused before any change is tried, so this check works without root.
    EXPECT_FALSE(AddUserToGroup(m_accounts, "users", "domain", "ann", error));
    EXPECT_EQ(error, "Type must be Local or Global.");
    if (::geteuid() != 0)
        GTEST_SKIP() << "the account tools change files only for root";

    std::vector<std::string> errors { "old" };
    // These are exactly the groups bob has, so nothing fails, and the old entry in errors is
    // cleared.
    EXPECT_TRUE(SetAccountGroups(m_accounts, GroupKind::Global, "bob", { "sudo", "users", "bob" }, errors));
    EXPECT_TRUE(errors.empty());
    // Another case is another group: the add fails, the current group goes,
    // and the primary group cannot be left.
    EXPECT_FALSE(SetAccountGroups(m_accounts, GroupKind::Local, "bob", { "SUDO" }, errors));
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0].rfind("NetLocalGroupAddMembers(Account=bob,Group=SUDO): ", 0), 0U) << errors[0];
    EXPECT_NE(errors[1].find("Group=bob): "), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("(1374)"), std::string::npos) << errors[1];
    // The failed call is not undone: sudo and users are gone although it returned false.
    ASSERT_TRUE(GetAccountGroups(m_accounts, GroupKind::Local, "bob", groups, error));
    EXPECT_EQ(groups, (std::vector<std::string> { "bob" }));

    // The type is read ignoring case, and the account may carry the computer's name in front.
    EXPECT_TRUE(AddUserToGroup(m_accounts, "sudo", "LOCAL", tw::secdesc::localDomainName() + "\\ann", error));
    EXPECT_EQ(error, "");
    // Both kinds act on the same membership: ann was added as local, so adding her as global
    // reports her as already a member, and the global delete below leaves nothing for the local
    // one.
    EXPECT_FALSE(AddUserToGroup(m_accounts, "sudo", "Global", "ann", error));
    EXPECT_NE(error.find("(2236)"), std::string::npos) << error;
    EXPECT_TRUE(DeleteUserFromGroup(m_accounts, "sudo", "global", "ann", error));
    EXPECT_FALSE(DeleteUserFromGroup(m_accounts, "sudo", "local", "ann", error));
    EXPECT_EQ(error.rfind("Error deleteing ann from sudo: ", 0), 0U) << error;
}

} // namespace groups_test
