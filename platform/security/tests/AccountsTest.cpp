/*
 * Checks the mapping between SIDs and account names, and the owner lookup for processes, against
 * the machine the tests run on. Expected users and groups come from the system's account database
 * and the ids of the test process, so no particular account has to exist. Fixed values are used
 * only for well-known SIDs, error codes and names or ids presumed to be unused. The cases share no
 * state and can run in any order.
 */
#include "platform/security/Accounts.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/security/ProcessOwner.h"

namespace accounts_test {

using namespace tw::secdesc;

TEST(AccountsTest, UsersAndGroupsAreUnixSids)
{
    EXPECT_EQ(userSid(1000).toString(), "S-1-22-1-1000");
    EXPECT_EQ(groupSid(100).toString(), "S-1-22-2-100");

    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // The way back from SID to name must agree with what the system itself reports for the current
    // user.
    const auto account = lookupSid(userSid(getuid()));
    ASSERT_TRUE(account) << account.status().message();
    EXPECT_EQ(account->name, user->pw_name);
    EXPECT_EQ(account->domain, localDomainName());
    EXPECT_EQ(account->use, SidNameUse::User);

    const group* owningGroup = getgrgid(getgid());
    ASSERT_NE(owningGroup, nullptr);
    const auto groupAccount = lookupSid(groupSid(getgid()));
    ASSERT_TRUE(groupAccount);
    EXPECT_EQ(groupAccount->name, owningGroup->gr_name);
    EXPECT_EQ(groupAccount->use, SidNameUse::Alias);
}

TEST(AccountsTest, LocalDomainIsTheComputerName)
{
    const std::string expected = tw::hostinfo::localComputerName();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(localDomainName(), expected);

    // Both spellings are built from the real computer name, since comparison must ignore case
    // whatever case the host uses. The casts to unsigned char are needed because tolower and
    // toupper are undefined for negative values.
    std::string lower = expected;
    std::string upper = expected;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(expected[i])));
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[i])));
    }
    // Leading backslashes and a DNS suffix after the own name are accepted.
    for (const std::string& name : { expected, lower, upper, "\\\\" + expected, lower + ".example.org" })
        EXPECT_TRUE(isLocalComputerName(name)) << name;
    // An empty name is not the local one, nor is a longer name that merely starts with it. In the
    // last value the computer name stands after the dot, where it must not count.
    for (const std::string& name :
        { std::string(), std::string("SOMEWHERE-ELSE"), expected + "X", "\\\\OTHER." + expected })
        EXPECT_FALSE(isLocalComputerName(name)) << name;
}

TEST(AccountsTest, WellKnownSidsHaveTheirWindowsNames)
{
    struct Row {
        const char* sid;
        const char* domain;
        const char* name;
        SidNameUse use;
    };
    const Row rows[] = {
        { "S-1-1-0", "", "Everyone", SidNameUse::WellKnownGroup },
        { "S-1-3-0", "", "CREATOR OWNER", SidNameUse::WellKnownGroup },
        { "S-1-5-18", "NT AUTHORITY", "SYSTEM", SidNameUse::WellKnownGroup },
        { "S-1-5-32-544", "BUILTIN", "Administrators", SidNameUse::Alias },
        { "S-1-5-32-546", "BUILTIN", "Guests", SidNameUse::Alias },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sid);
        const auto account = lookupSid(*Sid::fromString(row.sid));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->domain, row.domain);
        EXPECT_EQ(account->name, row.name);
        EXPECT_EQ(account->use, row.use);
        // Rows with an empty domain give a name such as "\Everyone", so a bare leading backslash
        // must be understood as well.
        const std::string qualified = std::string(row.domain) + "\\" + row.name;
        EXPECT_EQ(lookupName(row.name)->toString(), row.sid);
        EXPECT_EQ(lookupName(qualified)->toString(), row.sid);
    }
    // Domain and name are both in lower case here, which shows that neither is compared by case.
    EXPECT_EQ(lookupName("builtin\\users")->toString(), "S-1-5-32-545");
}

TEST(AccountsTest, NamesFindUsersThenGroups)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(lookupName(user->pw_name)->toString(), userSid(getuid()).toString());
    EXPECT_EQ(lookupName(localDomainName() + "\\" + user->pw_name)->toString(), userSid(getuid()).toString());
    const group* owningGroup = getgrgid(getgid());
    ASSERT_NE(owningGroup, nullptr);
    // A user wins over a group of the same name, so the group can be expected from its bare name
    // only when no such user exists.
    if (getpwnam(owningGroup->gr_name) == nullptr) {
        EXPECT_EQ(lookupName(owningGroup->gr_name)->toString(), groupSid(getgid()).toString());
    }
}

TEST(AccountsTest, UnknownAccountsAreNotMapped)
{
    constexpr int kNoneMapped = 1332;
    EXPECT_EQ(lookupSid(userSid(3999999999U)).status().code(), kNoneMapped);
    // Under authority 22 the first sub-authority 1 marks users and 2 groups; 3 is neither and must
    // not be taken for one of them.
    EXPECT_EQ(lookupSid(*Sid::fromString("S-1-22-3-0")).status().code(), kNoneMapped);
    EXPECT_EQ(lookupSid(*Sid::fromString("S-1-5-21-1-2-3-500")).status().code(), kNoneMapped);
    EXPECT_EQ(lookupName("no-such-account-tw").status().code(), kNoneMapped);
    EXPECT_EQ(lookupName("").status().code(), kNoneMapped);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // The user exists locally, but a foreign domain in front must keep the lookup from falling
    // back to that account.
    EXPECT_EQ(lookupName(std::string("OTHERHOST\\") + user->pw_name).status().code(), kNoneMapped);
    // The account database reads a name only up to a NUL byte: "root\0x" is no name of root's.
    EXPECT_EQ(lookupName(user->pw_name + std::string("\0x", 2)).status().code(), kNoneMapped);
}

TEST(AccountsTest, ProcessOwnerIsTheEffectiveUser)
{
    const auto own = processOwnerSid(getpid());
    ASSERT_TRUE(own) << own.status().message();
    // Compared with geteuid, not getuid, because the two differ when the tests run under a changed
    // effective id.
    EXPECT_EQ(*own, userSid(geteuid()));
    // Code 0 means success: process 1 must be readable whichever user it belongs to.
    EXPECT_EQ(processOwnerSid(1).status().code(), 0);
    // No directory /proc/-5 exists, so opening fails with ENOENT and the result is 87, the code
    // for a missing process.
    EXPECT_EQ(processOwnerSid(-5).status().code(), 87);
}

} // namespace accounts_test
