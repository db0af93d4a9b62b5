/*
 * Exercises creating, changing, renaming and deleting accounts against a private set of account
 * files. A test typically makes an account through a creation call, changes it, and reads it back
 * with info(), so that the stored state is checked and not just the return value. Failures are
 * provoked with bad arguments, with stub tools placed first in PATH, and with faillock tallies
 * written by hand. The calls return 1 or 0 and leave their message in an error string that is
 * reused from call to call.
 */
#include <gtest/gtest.h>

#include <crypt.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "agentmodule/src/accounts/AccountChanges.h"
#include "agentmodule/src/accounts/AccountCreation.h"
#include "agentmodule/src/accounts/AccountQueries.h"
#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/accounts/UserRights.h"
#include "testing/EnvironmentOverride.h"
#include "testing/PrivateAccounts.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

namespace account_changes_test {

using namespace tw::quenra::accounts;

// Each test gets its own fixture object, so accounts made in one test are not there in the next.
class AccountChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so without root these tests show as
        // skipped and not as failed.
        if (::geteuid() != 0)
            GTEST_SKIP() << "the account tools change files only for root";
    }

    UserInfo3 info(const std::string& name) const
    {
        // An account that cannot be read is recorded as a failure and comes back as a default
        // UserInfo3, so the caller's remaining checks still run without touching an empty result.
        auto read = readUserInfo(m_accounts, name);
        EXPECT_TRUE(read) << name;
        return read ? *read : UserInfo3();
    }

    // Declared before m_accounts, so the private root is there before the accounts are constructed
    // and goes away after them. The tests write files through this member and read them back
    // through m_accounts.
    tw::testsupport::PrivateAccounts m_root;
    tw::accounts::LocalAccounts m_accounts;
};

TEST_F(AccountChangesTest, LevelOneCreationTakesFlagAndTypeWords)
{
    Level1Account account { "dave", "Pa55word", "/home/dave", "logon.cmd", "a comment", "Normal",
        { "DISABLE", "dont_expire_passwd" } };
    // The value is 0x10000 (password does not expire) | 0x200 (normal account) | 0x2 (disabled) |
    // 0x1 (script). The words come in mixed case on purpose: "DISABLE" and "Normal" have to match
    // as well as lower case does.
    EXPECT_EQ(newAccountFlags(account.flags, account.accountType, false), 0x10203U);
    ASSERT_EQ(CreateUserAccountLevel1(m_accounts, account), 1);
    const UserInfo3 dave = info("dave");
    EXPECT_EQ(dave.flags, 0x10203U);
    EXPECT_EQ(dave.comment, "a comment");
    EXPECT_EQ(dave.scriptPath, "logon.cmd");
    EXPECT_EQ(dave.homeDir, "/home/dave");
    // The same account a second time: the name is taken now, so the creation returns 0.
    EXPECT_EQ(CreateUserAccountLevel1(m_accounts, account), 0);
}

TEST_F(AccountChangesTest, LevelThreeCreationAndFieldChanges)
{
    // Field names are matched with their case, so "Full_Name" is unknown beside "full_name". An
    // unknown field is reported in error but does not stop the creation, which still returns 1.
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name", "password", "full_name", "Full_Name" },
                  { "erin", "Secret9", "Erin Ray", "ignored" }, { "normal" }, error),
        1);
    EXPECT_EQ(error, "No such field: \"Full_Name\"");
    UserInfo3 erin = info("erin");
    EXPECT_EQ(erin.fullName, "Erin Ray");
    EXPECT_EQ(erin.acctExpires, kNever);

    // Both names are unknown here, and the error keeps the last one.
    EXPECT_EQ(CreateUserAccountLevel3(m_accounts, { "Name", "nothing" }, { "x", "y" }, {}, error), 1);
    EXPECT_EQ(error, "No such field: \"nothing\"");
    // Lists of unequal length are refused with 0, unlike an unknown field.
    EXPECT_EQ(CreateUserAccountLevel3(m_accounts, { "name", "password" }, { "short" }, {}, error), 0);
    EXPECT_EQ(error, "Number of fields and values not the same.");

    struct Case {
        std::vector<std::string> fields;
        std::vector<std::string> values;
        int result;
        std::string error;
    };
    // The rows run in order on the same account and their changes add up, so the checks after the
    // loop see the expiry of the third row together with the fields of the last one. The expiry
    // 86400000 is 1000 days of 86400 seconds, a whole number of days, so it survives being kept in
    // the shadow file as a day.
    const Case cases[] = {
        { { "comment", "acct_expires" }, { "note" }, 0, "Number of fields and values not the same." },
        { { "name" }, { "other" }, 1, "No such field: \"name\"" },
        { { "acct_expires" }, { "86400000" }, 1, "" },
        { { "full_name" }, { "Bad:Name" }, 0, "Invalid Parameter (parameter = usri3_full_name)" },
        { { "home_dir" }, { "relative" }, 0, "Invalid Parameter (parameter = usri3_home_dir)" },
        { { "primary_group_id" }, { "4242" }, 0, "Invalid Parameter (parameter = usri3_primary_group_id)" },
        { { "comment", "country_code", "primary_group_id" }, { "changed", "49", "27" }, 1, "" },
    };
    for (const Case& c : cases) {
        // The error is compared after each row, the successful ones too, which shows that a
        // message from the row before does not linger.
        EXPECT_EQ(SetAccountInfoLevel3(m_accounts, "erin", c.fields, c.values, error), c.result) << c.fields[0];
        EXPECT_EQ(error, c.error) << c.fields[0];
    }
    erin = info("erin");
    EXPECT_EQ(erin.acctExpires, 86400000U);
    EXPECT_EQ(erin.comment, "changed");
    EXPECT_EQ(erin.countryCode, 49U);
    EXPECT_EQ(erin.primaryGroupId, 27U);
    EXPECT_EQ(erin.priv, 1U); // the primary group is not a membership of "sudo"
    // As an unsigned 32-bit number, -1 is 4294967295, the value that stands for an account that
    // does not expire.
    ASSERT_EQ(SetAccountInfoLevel3(m_accounts, "erin", { "acct_expires" }, { "-1" }, error), 1);
    EXPECT_EQ(info("erin").acctExpires, kNever);

    EXPECT_EQ(SetAccountInfoLevel3(m_accounts, "nobody", { "comment" }, { "x" }, error), 0);
    // A result of 0 from rfind with position 0 means that the text starts with the prefix. The
    // number in brackets is the code for an unknown user.
    EXPECT_EQ(error.rfind("NetUserGetInfo(): ", 0), 0U) << error;
    EXPECT_NE(error.find("(2221)"), std::string::npos) << error;
}

// chpasswd stands in here for the real one and refuses every password: a
// record change whose password is refused leaves the fields changed before
// it as they were, as the failed call says.
TEST_F(AccountChangesTest, ARecordChangeWhosePasswordIsRefusedChangesNothing)
{
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(
                  m_accounts, { "name", "full_name", "comment" }, { "fay", "Fay Old", "old note" }, {}, error),
        1)
        << error;
    tw::testsupport::TempFolder tools { "tw-tools" };
    // The stub has to be made executable after it is written, or the search through PATH would
    // pass it over.
    tools.write("bin/chpasswd", "#!/bin/sh\necho 'chpasswd: refused' >&2\nexit 1\n");
    ::chmod(tools.file("bin/chpasswd").c_str(), 0755);
    tw::testsupport::EnvironmentOverride environment;
    // The stub's folder goes in front of the old PATH, so chpasswd resolves to the stub while the
    // other tools are still found.
    environment.set("PATH", tools.file("bin") + ":" + std::getenv("PATH"));

    // Three ordinary fields are sent along with the password, so a call that stored them and then
    // failed on the password would show in the checks below.
    EXPECT_EQ(SetAccountInfoLevel3(m_accounts, "fay", { "full_name", "comment", "acct_expires", "password" },
                  { "Fay New", "new note", "86400000", "Secret9" }, error),
        0);
    EXPECT_EQ(error.rfind("NetUserSetInfo(): ", 0), 0U) << error;
    const UserInfo3 fay = info("fay");
    EXPECT_EQ(fay.fullName, "Fay Old");
    EXPECT_EQ(fay.comment, "old note");
    EXPECT_EQ(fay.acctExpires, kNever);
}

// userdel stands in here for the real one and refuses: the account keeps
// the rights that the deletion took away first.
TEST_F(AccountChangesTest, ADeletionThatIsRefusedKeepsTheRights)
{
    // Rights live in the registry, not in the account files, so this test needs a private registry
    // as well.
    tw::testsupport::PrivateRegistry registry;
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "ida" }, {}, error), 1) << error;
    ASSERT_TRUE(SetAccountRights(m_accounts, "ida", { "Log on as a service", "Shutdown" }, {}, error)) << error;
    tw::testsupport::TempFolder tools { "tw-tools" };
    tools.write("bin/userdel", "#!/bin/sh\necho 'userdel: refused' >&2\nexit 1\n");
    ::chmod(tools.file("bin/userdel").c_str(), 0755);
    {
        // The override lives in a block of its own, so the stub is out of PATH again when the last
        // deletion has to succeed.
        tw::testsupport::EnvironmentOverride environment;
        environment.set("PATH", tools.file("bin") + ":" + std::getenv("PATH"));
        EXPECT_EQ(DeleteUserAccount(m_accounts, "ida", error), 0);
        EXPECT_EQ(error.rfind("NetUserDel(): ", 0), 0U) << error;
    }
    std::vector<std::string> rights;
    ASSERT_TRUE(GetAccountRights(m_accounts, "ida", rights, error)) << error;
    // The right granted as "Log on as a service" reads back as "Service Logon", because
    // SetAccountRights accepts other names than the short ones that GetAccountRights returns.
    EXPECT_EQ(rights, (std::vector<std::string> { "Service Logon", "Shutdown" }));
    EXPECT_EQ(DeleteUserAccount(m_accounts, "ida", error), 1) << error;
}

// A faillock tally of `failures` valid records at the current time.
std::string tally(int failures)
{
    std::string records;
    for (int i = 0; i < failures; ++i) {
        char record[64] = {};
        const std::uint16_t status = 1;
        const std::uint64_t now = static_cast<std::uint64_t>(std::time(nullptr));
        // A record is 64 bytes: the 2-byte status at 54 ends where the 8-byte time begins, and 56
        // + 8 = 64. The rest stays zero.
        std::memcpy(record + 54, &status, sizeof status);
        std::memcpy(record + 56, &now, sizeof now);
        // The length is given explicitly because the record is full of NUL bytes, at which a plain
        // C string append would stop.
        records.append(record, sizeof record);
    }
    return records;
}

// Two failures are counted without locking the account, and the third one locks it. Clearing the
// lockout also takes the count back to 0.
TEST_F(AccountChangesTest, ALockoutIsReadAndCleared)
{
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "hank" }, {}, error), 1);
    m_root.folder().write("var/run/faillock/hank", tally(2));
    EXPECT_EQ(info("hank").flags & kLockout, 0U);
    EXPECT_EQ(info("hank").badPwCount, 2U);
    m_root.folder().write("var/run/faillock/hank", tally(3));
    EXPECT_EQ(info("hank").flags & kLockout, kLockout);
    ASSERT_EQ(SetAccountFlag(m_accounts, "hank", "clear_lockout", error), 1) << error;
    EXPECT_EQ(info("hank").flags & kLockout, 0U);
    EXPECT_EQ(info("hank").badPwCount, 0U);
}

// The tally is kept by name: it follows a renamed account, and an account
// created later under a name that was in use starts without a lockout.
TEST_F(AccountChangesTest, ALockoutStaysWithItsAccount)
{
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "hank" }, {}, error), 1);
    m_root.folder().write("var/run/faillock/hank", tally(3));
    ASSERT_EQ(info("hank").flags & kLockout, kLockout);

    ASSERT_EQ(SetAccountInfoLevel0(m_accounts, "hank", "hugo", error), 1) << error;
    EXPECT_EQ(info("hugo").flags & kLockout, kLockout);
    // The name "hank" is free again after the rename. Were the tally left behind under it, the new
    // account would start out locked.
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "hank" }, {}, error), 1);
    EXPECT_EQ(info("hank").flags & kLockout, 0U);
    EXPECT_EQ(info("hank").badPwCount, 0U);

    // The tally is written afresh, so the deletion is sure to meet one under this name.
    m_root.folder().write("var/run/faillock/hugo", tally(3));
    ASSERT_EQ(DeleteUserAccount(m_accounts, "hugo", error), 1) << error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "hugo" }, {}, error), 1);
    EXPECT_EQ(info("hugo").flags & kLockout, 0U);
    EXPECT_EQ(info("hugo").badPwCount, 0U);
}

TEST_F(AccountChangesTest, ALockoutOfTheLongestUnlockTimeStays)
{
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "hank" }, {}, error), 1);
    // This unlock_time is the largest signed 64-bit number. Adding it to the time of a failure
    // would overflow, and a wrapped sum would lie in the past and make the lockout look finished.
    m_root.folder().write("etc/security/faillock.conf", "deny = 3\nunlock_time = 9223372036854775807\n");
    m_root.folder().write("var/run/faillock/hank", tally(3));
    EXPECT_EQ(info("hank").flags & kLockout, kLockout);
}

TEST_F(AccountChangesTest, FlagWordsPasswordsRenameAndDelete)
{
    std::string error;
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name", "password" }, { "fred", "Start1" }, {}, error), 1);
    struct Case {
        const char* word;
        int result;
        std::uint32_t set;
        std::uint32_t clear;
    };
    // The order of the rows matters, since they share one account. The word "disabled" is refused,
    // yet its row expects kDisabled to be set, because the row before it set the flag.
    const Case cases[] = {
        { "Disable", 1, kDisabled, 0 },
        { "disabled", 0, kDisabled, 0 }, // not a word of the table: nothing changes
        { "ENABLE", 1, 0, kDisabled },
        { "enable", 1, 0, kDisabled },
        { "passwd_cant_change", 1, kPasswordCantChange, 0 },
        { "passwd_can_change", 1, 0, kPasswordCantChange },
        { "no_password_required", 1, kPasswordNotRequired, 0 },
        { "password_required", 1, 0, kPasswordNotRequired },
        { "password_expire", 1, 0, kDontExpirePassword },
        { "no_password_expire", 1, kDontExpirePassword, 0 },
        { "clear_lockout", 1, 0, kLockout },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetAccountFlag(m_accounts, "fred", c.word, error), c.result) << c.word;
        const std::uint32_t flags = info("fred").flags;
        EXPECT_EQ(flags & c.set, c.set) << c.word;
        EXPECT_EQ(flags & c.clear, 0U) << c.word;
    }
    EXPECT_EQ(SetAccountFlag(m_accounts, "fred", "disabled", error), 0);
    EXPECT_EQ(error, "Unknown flag: disabled");
    // An unknown account gives 0 with an empty error, while an unknown word is named in the
    // message.
    EXPECT_EQ(SetAccountFlag(m_accounts, "nobody", "disable", error), 0);
    EXPECT_EQ(error, "");

    ASSERT_EQ(SetAccountPassword(m_accounts, "fred", "N3w pass", error), 1);
    const auto shadow = m_accounts.user("fred")->shadow;
    ASSERT_TRUE(shadow.has_value());
    // Running crypt with the stored hash as its setting takes method and salt from that hash, so
    // the result equals the hash just when the password matches. The space in the password has to
    // survive the way to the file.
    EXPECT_STREQ(crypt("N3w pass", shadow->hash.c_str()), shadow->hash.c_str());

    ASSERT_EQ(SetPasswordPreexpired(m_accounts, "fred", "1", error), 1);
    EXPECT_EQ(info("fred").passwordExpired, 1U);
    ASSERT_EQ(SetPasswordPreexpired(m_accounts, "fred", "no", error), 1);
    EXPECT_EQ(info("fred").passwordExpired, 0U);

    // A second account is needed so that the rename runs into a name already in use.
    ASSERT_EQ(CreateUserAccountLevel3(m_accounts, { "name" }, { "gina" }, {}, error), 1);
    EXPECT_EQ(SetAccountInfoLevel0(m_accounts, "fred", "gina", error), 0);
    EXPECT_NE(error.find("(2224)"), std::string::npos) << error;
    ASSERT_EQ(SetAccountInfoLevel0(m_accounts, "fred", "fritz", error), 1);
    EXPECT_EQ(DeleteUserAccount(m_accounts, "fred", error), 0);
    EXPECT_EQ(error.rfind("NetUserDel(): ", 0), 0U);
    EXPECT_NE(error.find("(2221)"), std::string::npos);
    EXPECT_EQ(DeleteUserAccount(m_accounts, "fritz", error), 1);
    // A name with a leading dash could be taken for options by a command line tool. It is refused
    // as a bad name (2202), not looked up and reported as unknown (2221).
    EXPECT_EQ(DeleteUserAccount(m_accounts, "-rf", error), 0);
    EXPECT_NE(error.find("(2202)"), std::string::npos);
}

} // namespace account_changes_test
