#include <gtest/gtest.h>

#include <crypt.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/accounts/AccountErrors.h"
#include "platform/accounts/LocalAccounts.h"
#include "platform/accounts/LoginRecords.h"
#include "testing/AccountSwitch.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/FailingReaddir.h"
#include "testing/PrivateAccounts.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"

namespace local_accounts_test {

using namespace tw::accounts;
using tw::Result;
using tw::testsupport::PrivateAccounts;

// Tools on PATH that record their arguments and then run the real tool.
class RecordingTools {
public:
    RecordingTools()
    {
        for (const char* tool : { "useradd", "usermod", "userdel", "chpasswd", "chage", "faillock" }) {
            const std::string script = std::string("#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '") + m_folder.file("argv")
                + "'\nPATH='" + kSystemPath + "' exec " + tool + " \"$@\"\n";
            m_folder.write(std::string("bin/") + tool, script);
            std::filesystem::permissions(m_folder.file(std::string("bin/") + tool), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::replace);
        }
        m_environment.set("PATH", m_folder.file("bin") + ":" + kSystemPath);
    }
    std::string recorded() const { return m_folder.read("argv"); }

private:
    static constexpr const char* kSystemPath = "/usr/sbin:/usr/bin:/sbin:/bin";
    tw::testsupport::TempFolder m_folder { "tw-tools" };
    tw::testsupport::EnvironmentOverride m_environment;
};

class LocalAccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the account tools change files only for root";
    }
    PrivateAccounts m_root;
    RecordingTools m_tools;
    LocalAccounts m_accounts { AccountsRoot::fromEnvironment() };
};

TEST_F(LocalAccountsTest, CreateSetPasswordRenameAndDeleteInTheRoot)
{
    NewUser ann;
    ann.name = "ann";
    ann.password = "S3cret:pass";
    ann.gecos = "Ann Lee";
    ann.home = "/home/ann";
    ann.expire = -1;
    ann.mustChange = true;
    ann.side = { { "comment", "first" } };
    ASSERT_TRUE(m_accounts.createUser(ann));

    Result<UserAccount> ann1 = m_accounts.user("ann");
    ASSERT_TRUE(ann1) << ann1.status().message();
    EXPECT_EQ(fullNameOf(ann1->passwd.gecos), "Ann Lee");
    ASSERT_TRUE(ann1->shadow.has_value());
    EXPECT_STREQ(crypt("S3cret:pass", ann1->shadow->hash.c_str()), ann1->shadow->hash.c_str());
    EXPECT_TRUE(ann1->mustChange());
    EXPECT_FALSE(ann1->locked());
    EXPECT_EQ(ann1->side.at("comment"), "first");

    EXPECT_EQ(m_accounts.createUser(ann).code(), kUserExists);
    ASSERT_TRUE(m_accounts.setDisabled("ann", true));
    EXPECT_TRUE(m_accounts.user("ann")->locked());
    ASSERT_TRUE(m_accounts.setDisabled("ann", false));
    EXPECT_FALSE(m_accounts.user("ann")->locked());

    ASSERT_TRUE(m_accounts.renameUser("ann", "anna"));
    EXPECT_EQ(m_accounts.user("ann").status().code(), kUserNotFound);
    EXPECT_EQ(m_accounts.user("anna")->side.at("comment"), "first");
    ASSERT_TRUE(m_accounts.deleteUser("anna"));
    EXPECT_EQ(m_accounts.deleteUser("anna").code(), kUserNotFound);

    const std::string argv = m_tools.recorded();
    EXPECT_NE(argv.find("useradd --prefix " + m_root.root()), std::string::npos) << argv;
    EXPECT_NE(argv.find("chpasswd --root " + m_root.root() + " -c SHA512"), std::string::npos) << argv;
    EXPECT_EQ(argv.find("S3cret"), std::string::npos) << argv;
}

TEST_F(LocalAccountsTest, GroupMembershipAndThePrimaryGroup)
{
    NewUser bob;
    bob.name = "bob";
    bob.primaryGroup = 100;
    ASSERT_TRUE(m_accounts.createUser(bob));
    ASSERT_TRUE(m_accounts.addToGroup("bob", "sudo"));
    EXPECT_EQ(m_accounts.addToGroup("bob", "sudo").code(), kMemberInAlias);
    EXPECT_TRUE(m_accounts.user("bob")->admin);
    EXPECT_EQ(m_accounts.removeFromGroup("bob", "users").code(), kMembersPrimaryGroup);
    EXPECT_EQ(m_accounts.addToGroup("bob", "nogroup").code(), kGroupNotFound);
    ASSERT_TRUE(m_accounts.removeFromGroup("bob", "sudo"));
    EXPECT_EQ(m_accounts.removeFromGroup("bob", "sudo").code(), kMemberNotInAlias);
    EXPECT_FALSE(m_accounts.user("bob")->admin);
}

// A group may be named in digits: "27" here is gid 5000, while gid 27 is
// "sudo". usermod reads such a name as a gid (on the system's files it
// would make bob an administrator); the membership changes go to the group
// of that name and nowhere else.
TEST_F(LocalAccountsTest, AGroupNamedInDigitsIsTakenByItsName)
{
    m_root.folder().write("etc/group", "root:x:0:\nsudo:x:27:\nusers:x:100:\n27:x:5000:\n");
    m_root.folder().write("etc/gshadow", "root:*::\nsudo:*::\nusers:*::\n27:*::\n");
    NewUser bob;
    bob.name = "bob";
    bob.primaryGroup = 100;
    ASSERT_TRUE(m_accounts.createUser(bob));
    const auto membersOf = [this](std::string_view group) {
        const Result<std::vector<GroupEntry>> all = m_accounts.groups();
        for (const GroupEntry& entry : all ? *all : std::vector<GroupEntry>())
            if (entry.name == group)
                return entry.members;
        return std::vector<std::string> { "<no such group>" };
    };

    const tw::Status added = m_accounts.addToGroup("bob", "27");
    ASSERT_TRUE(added) << added.message();
    EXPECT_EQ(membersOf("27"), std::vector<std::string> { "bob" });
    EXPECT_TRUE(membersOf("sudo").empty());
    EXPECT_FALSE(m_accounts.user("bob")->admin);
    EXPECT_EQ(m_accounts.addToGroup("bob", "27").code(), kMemberInAlias);

    const tw::Status removed = m_accounts.removeFromGroup("bob", "27");
    ASSERT_TRUE(removed) << removed.message();
    EXPECT_TRUE(membersOf("27").empty());
    EXPECT_EQ(m_accounts.removeFromGroup("bob", "27").code(), kMemberNotInAlias);
}

// A rename whose side values cannot be moved (here a folder stands at the
// side store's name, so it cannot be read) gives the account its old name
// back: the failed call leaves no account under the new name.
TEST_F(LocalAccountsTest, ARenameWhoseSideValuesCannotMoveKeepsTheOldName)
{
    NewUser cal;
    cal.name = "cal";
    ASSERT_TRUE(m_accounts.createUser(cal));
    std::filesystem::create_directories(m_root.folder().file("var/lib/tarnwell/accounts/in-the-way"));

    EXPECT_FALSE(m_accounts.renameUser("cal", "carl"));
    EXPECT_TRUE(m_accounts.user("cal"));
    EXPECT_EQ(m_accounts.user("carl").status().code(), kUserNotFound);
}

// An account deleted with the system's own userdel leaves its side values
// behind under its name: an account made later under that name, or renamed
// to it, starts with the values given to it and none of those.
TEST_F(LocalAccountsTest, ANameFreedOutsideHandsOnNoSideValues)
{
    const auto deletedOutside = [&](const char* name) {
        NewUser gone;
        gone.name = name;
        gone.side = { { "comment", "the old one" }, { "logonHours", "000000" } };
        ASSERT_TRUE(m_accounts.createUser(gone));
        tw::testsupport::ChildSpec userdel;
        userdel.arguments = { "/usr/sbin/userdel", "--prefix", m_root.root(), "--", name };
        ASSERT_EQ(tw::testsupport::runToEnd(userdel), 0);
    };
    deletedOutside("eve");
    NewUser eve;
    eve.name = "eve";
    eve.side = { { "comment", "new" } };
    ASSERT_TRUE(m_accounts.createUser(eve));
    const tw::accounts::SideValues given { { "comment", "new" } };
    EXPECT_EQ(m_accounts.user("eve")->side, given);

    deletedOutside("fay");
    NewUser flo;
    flo.name = "flo";
    ASSERT_TRUE(m_accounts.createUser(flo));
    ASSERT_TRUE(m_accounts.renameUser("flo", "fay"));
    EXPECT_TRUE(m_accounts.user("fay")->side.empty());
}

// A deletion that fails leaves the account and its side values: side values
// that cannot be taken away (a folder stands at the side store's name) keep
// the account, and an account that userdel refuses keeps its side values.
TEST_F(LocalAccountsTest, AFailedDeletionLeavesTheAccountWhole)
{
    NewUser dan;
    dan.name = "dan";
    dan.side = { { "comment", "kept" } };
    ASSERT_TRUE(m_accounts.createUser(dan));
    {
        tw::testsupport::TempFolder tools { "tw-userdel" };
        tools.write("bin/userdel", "#!/bin/sh\necho 'userdel: refused' >&2\nexit 1\n");
        std::filesystem::permissions(tools.file("bin/userdel"), std::filesystem::perms::owner_all);
        tw::testsupport::EnvironmentOverride environment;
        environment.set("PATH", tools.file("bin") + ":" + std::getenv("PATH"));
        EXPECT_FALSE(m_accounts.deleteUser("dan"));
        ASSERT_TRUE(m_accounts.user("dan"));
        EXPECT_EQ(m_accounts.user("dan")->side.at("comment"), "kept");
    }
    const std::string store = m_root.folder().file("var/lib/tarnwell/accounts");
    std::filesystem::rename(store, store + ".kept");
    std::filesystem::create_directories(store + "/in-the-way");
    EXPECT_FALSE(m_accounts.deleteUser("dan"));
    EXPECT_TRUE(m_accounts.user("dan"));
}

// cron starts its jobs with PATH=/usr/bin:/bin, and a process may have no
// PATH at all: the tools in /usr/sbin are found all the same.
TEST_F(LocalAccountsTest, ToolsOutsideAShortPathAreFound)
{
    for (const char* path : { "/usr/bin:/bin", "" }) {
        tw::testsupport::EnvironmentOverride environment;
        if (*path != '\0')
            environment.set("PATH", path);
        else
            environment.unset("PATH");
        NewUser eve;
        eve.name = "eve";
        EXPECT_TRUE(m_accounts.createUser(eve)) << path;
        EXPECT_TRUE(m_accounts.user("eve")) << path;
        EXPECT_TRUE(m_accounts.deleteUser("eve")) << path;
    }
}

TEST_F(LocalAccountsTest, HostileNamesNeverReachATool)
{
    NewUser hostile;
    for (const char* name : { "-o", "x:0:0", "../etc" }) {
        hostile.name = name;
        EXPECT_EQ(m_accounts.createUser(hostile).code(), kBadUsername) << name;
        EXPECT_EQ(m_accounts.deleteUser(name).code(), kBadUsername) << name;
    }
    EXPECT_EQ(m_accounts.setPassword("root", "two\nlines").code(), kInvalidParameter);
    EXPECT_EQ(m_tools.recorded(), "");
}

TEST_F(LocalAccountsTest, PolicySettingsKeepTheirOtherLines)
{
    ASSERT_TRUE(m_accounts.writeSettings("etc/login.defs", SettingsSyntax::Blank, { { "PASS_MAX_DAYS", "42" } }));
    const Result<std::string> defs = m_accounts.readSettings("etc/login.defs");
    ASSERT_TRUE(defs);
    EXPECT_EQ(*defs, "# account policy\nPASS_MAX_DAYS\t42\nPASS_MIN_DAYS\t0\nUID_MIN\t1000\n");
    ASSERT_TRUE(m_accounts.writeSettings("etc/security/faillock.conf", SettingsSyntax::Equals, { { "deny", "5" } }));
    EXPECT_EQ(m_accounts.lockoutPolicy().deny, 5);
}

// A faillock tally of `failures` valid records from long ago (1000 s after
// 1970 and on), so that only a lockout without an unlock time still holds.
std::string oldTally(std::size_t failures)
{
    std::string tally(failures * 64, '\0');
    for (std::size_t record = 0; record < failures; ++record) {
        const std::uint16_t valid = 1;
        const std::int64_t when = 1000 + std::int64_t(record);
        std::memcpy(&tally[record * 64 + 54], &valid, sizeof valid);
        std::memcpy(&tally[record * 64 + 56], &when, sizeof when);
    }
    return tally;
}

// pam_faillock reads "#" anywhere on a line of faillock.conf as the start of
// a comment: the folder, the lockout settings and so the lockout state, and
// the tally a deletion takes away, are those of the values before it.
TEST_F(LocalAccountsTest, FaillockSettingsEndAtTheirComments)
{
    m_root.folder().write("etc/security/faillock.conf",
        "deny = 2 # two strikes\nunlock_time = 0\t# until reset\ndir = /var/lib/faillock   # kept over reboots\n");
    NewUser eve;
    eve.name = "eve";
    ASSERT_TRUE(m_accounts.createUser(eve));
    m_root.folder().write("var/lib/faillock/eve", oldTally(2));

    const LockoutPolicy policy = m_accounts.lockoutPolicy();
    EXPECT_EQ(policy.deny, 2);
    EXPECT_EQ(policy.unlockTime, 0);
    const Result<UserAccount> locked = m_accounts.user("eve");
    ASSERT_TRUE(locked) << locked.status().message();
    EXPECT_EQ(locked->tally.failures, 2);
    EXPECT_TRUE(locked->lockedOut);

    ASSERT_TRUE(m_accounts.deleteUser("eve"));
    EXPECT_FALSE(std::filesystem::exists(m_root.folder().file("var/lib/faillock/eve")));
}

// A listing of the tally folder that fails part way (a failing disk) is the
// error of the account list: the accounts after the failure would be shown
// with no failures and not locked out. The test runs again in a child whose
// listing of the folder fails at its second entry.
TEST(LocalAccountsTallyTest, ATallyListingThatFailsPartWayIsTheErrorOfTheAccountList)
{
    if (tw::testsupport::failingReaddirFolder()) {
        const Result<std::vector<UserAccount>> users = LocalAccounts(AccountsRoot::fromEnvironment()).users(false);
        ASSERT_FALSE(users);
        EXPECT_EQ(users.status().code(), kGenFailure);
        return;
    }
    const PrivateAccounts root;
    for (const char* name : { "ann", "bob", "eve" })
        root.folder().write(std::string("var/run/faillock/") + name, oldTally(3));
    ASSERT_TRUE(LocalAccounts(AccountsRoot::fromEnvironment()).users(false));
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(tw::testsupport::runSelfWithFailingReaddir(std::string(test.test_suite_name()) + "." + test.name(),
                  std::filesystem::canonical(root.folder().file("var/run/faillock")).string(),
                  { "TARNWELL_ACCOUNTS_ROOT=" + root.folder().path().string() }),
        0);
}

// pam_faillock takes an unlock_time of "never" as it takes 0: the lockout
// lasts until the tally is reset, however old its failures are.
TEST_F(LocalAccountsTest, AnUnlockTimeOfNeverKeepsTheLockout)
{
    NewUser eve;
    eve.name = "eve";
    ASSERT_TRUE(m_accounts.createUser(eve));
    m_root.folder().write("var/run/faillock/eve", oldTally(3));
    for (const char* unlockTime : { "0", "never", "600" }) {
        SCOPED_TRACE(unlockTime);
        m_root.folder().write(
            "etc/security/faillock.conf", std::string("deny = 3\nunlock_time = ") + unlockTime + "\n");
        const bool stays = std::string_view(unlockTime) != "600";
        EXPECT_EQ(m_accounts.lockoutPolicy().unlockTime, stays ? 0 : 600);
        const Result<UserAccount> account = m_accounts.user("eve");
        ASSERT_TRUE(account) << account.status().message();
        EXPECT_EQ(account->lockedOut, stays);
    }
}

// pam_faillock refuses an unlock_time that is negative or longer than a week
// and keeps its default of 600 seconds: failures of long ago then lock no
// account, however long the file says the lockout lasts.
TEST_F(LocalAccountsTest, AnUnlockTimeFaillockRefusesLocksForItsDefault)
{
    NewUser eve;
    eve.name = "eve";
    ASSERT_TRUE(m_accounts.createUser(eve));
    m_root.folder().write("var/run/faillock/eve", oldTally(3));
    const struct {
        const char* text;
        std::int64_t seconds;
    } cases[] = { { "604800", 604800 }, { "604801", 600 }, { "-1", 600 }, { "9223372036854775807", 600 } };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        m_root.folder().write("etc/security/faillock.conf",
            std::string("deny = 3\nunlock_time = ") + each.text + "\nfail_interval = " + each.text + "\n");
        const LockoutPolicy policy = m_accounts.lockoutPolicy();
        EXPECT_EQ(policy.unlockTime, each.seconds);
        EXPECT_EQ(policy.failInterval, each.seconds == 600 ? 900 : each.seconds);
        const Result<UserAccount> account = m_accounts.user("eve");
        ASSERT_TRUE(account) << account.status().message();
        EXPECT_FALSE(account->lockedOut);
    }
}

constexpr uid_t kNobody = 65534;

// A root holding "ann" whose files an ordinary user may read as on a
// system (passwd, group, login.defs and the folders), all but shadow.
void openToOthers(const PrivateAccounts& root, const std::string& annShadow)
{
    root.folder().write("etc/passwd", "root:x:0:0:root:/root:/bin/sh\nann:x:1000:100::/home/ann:/bin/sh\n");
    root.folder().write("etc/shadow", "root:*:19000:0:99999:7:::\n" + annShadow);
    for (const char* part : { "", "etc" })
        ASSERT_EQ(::chmod((root.folder().path() / part).c_str(), 0755), 0);
    for (const char* file : { "etc/passwd", "etc/group", "etc/login.defs" })
        ASSERT_EQ(::chmod((root.folder().path() / file).c_str(), 0644), 0);
    ASSERT_EQ(::chmod((root.folder().path() / "etc/shadow").c_str(), 0600), 0);
}

// The code of `change` made in a child of the test that gave root's rights
// up for uid 65534; -1 when the child did not end as it should.
template <typename Change> int codeAsOrdinaryUser(Change change)
{
    return tw::testsupport::codeAsAccount(kNobody, kNobody, [&] {
        const LocalAccounts accounts { AccountsRoot::fromEnvironment() };
        return change(accounts).code();
    });
}

// An account's state changed by an ordinary user, who may read passwd but
// not shadow: the account's lock and expiry cannot be seen, and the change
// is refused as access denied rather than reported done with the account
// left as it was.
TEST(LocalAccountsUserTest, AnOrdinaryUserCannotEnableOrDisableAnAccount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test gives root's rights up to be an ordinary user";
    struct Case {
        const char* shadow;
        bool disable;
    };
    const Case cases[] = {
        { "ann:!$6$salt$hash:19000:0:99999:7:::\n", false }, // locked
        { "ann:$6$salt$hash:19000:0:99999:7::1:\n", false }, // expired in 1970
        { "ann:$6$salt$hash:19000:0:99999:7:::\n", true },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shadow);
        PrivateAccounts root;
        ASSERT_NO_FATAL_FAILURE(openToOthers(root, each.shadow));
        const std::string shadow = root.folder().read("etc/shadow");
        EXPECT_EQ(codeAsOrdinaryUser(
                      [&](const LocalAccounts& accounts) { return accounts.setDisabled("ann", each.disable); }),
            kAccessDenied)
            << "the change reports the rights it lacks";
        EXPECT_EQ(root.folder().read("etc/shadow"), shadow);
    }
}

// A lockout cleared by an ordinary user, whose faillock cannot open the
// account's tally: the call fails as access denied, not as a value refused,
// and the tally and its lockout stay.
TEST(LocalAccountsUserTest, AnOrdinaryUserCannotClearALockout)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test gives root's rights up to be an ordinary user";
    PrivateAccounts root;
    ASSERT_NO_FATAL_FAILURE(openToOthers(root, "ann:$6$salt$hash:19000:0:99999:7:::\n"));
    root.folder().write("etc/security/faillock.conf", "deny = 3\nunlock_time = 0\n");
    root.folder().write("var/run/faillock/ann", oldTally(3));
    for (const char* part : { "etc/security", "etc/security/faillock.conf", "var", "var/run", "var/run/faillock" })
        ASSERT_EQ(::chmod((root.folder().path() / part).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(root.folder().file("var/run/faillock/ann").c_str(), 0600), 0);

    EXPECT_EQ(
        codeAsOrdinaryUser([](const LocalAccounts& accounts) { return accounts.clearLockout("ann"); }), kAccessDenied)
        << "the reset reports the rights it lacks";
    EXPECT_EQ(root.folder().read("var/run/faillock/ann"), oldTally(3));
}

// Settings of one file changed from several processes at once, each setting
// keys of its own: every key is set afterwards, and the lines already there
// are kept.
TEST(LocalAccountsSettingsTest, ChangesFromSeveralProcessesAtOnceAreAllKept)
{
    tw::testsupport::TempFolder folder("tw-account-settings");
    folder.write("etc/login.defs", "# account policy\nUID_MIN\t1000\n");
    const LocalAccounts accounts { AccountsRoot(folder.path()) };
    constexpr int kWriters = 4;
    constexpr int kChanges = 30;
    const auto key
        = [](int writer, int change) { return "KEY_" + std::to_string(writer) + "_" + std::to_string(change); };
    EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(kWriters, [&](int writer) {
        bool done = true;
        for (int change = 0; change < kChanges; ++change)
            done = accounts.writeSettings("etc/login.defs", SettingsSyntax::Blank, { { key(writer, change), "1" } })
                       .isOk()
                && done;
        return done;
    })) << "every change reports success";
    const Result<std::string> defs = accounts.readSettings("etc/login.defs");
    ASSERT_TRUE(defs);
    EXPECT_EQ(settingValue(*defs, "UID_MIN", SettingsSyntax::Blank), "1000");
    for (int writer = 0; writer < kWriters; ++writer)
        for (int change = 0; change < kChanges; ++change)
            EXPECT_EQ(settingValue(*defs, key(writer, change), SettingsSyntax::Blank), "1") << key(writer, change);
}

// Records as the system writes them: lastlog by uid, wtmp in time order.
TEST(LoginRecordsTest, LastLogonLogoffAndLogonCount)
{
    tw::testsupport::TempFolder folder("tw-logins");
    std::string lastlog(292 * 1001, '\0');
    const std::int32_t logon = 1700000000;
    std::memcpy(lastlog.data() + 292 * 1000, &logon, sizeof logon);
    folder.write("lastlog", lastlog);
    EXPECT_EQ(readLastLogon(folder.file("lastlog"), 1000), logon);
    EXPECT_EQ(readLastLogon(folder.file("lastlog"), 5000), 0);

    auto utmp = [](std::int16_t type, const char* line, const char* user, std::int32_t seconds) {
        std::string record(384, '\0');
        std::memcpy(record.data(), &type, sizeof type);
        std::memcpy(record.data() + 8, line, std::strlen(line));
        std::memcpy(record.data() + 44, user, std::strlen(user));
        std::memcpy(record.data() + 340, &seconds, sizeof seconds);
        return record;
    };
    folder.write("wtmp",
        utmp(7, "pts/0", "ann", 100) + utmp(7, "pts/1", "bob", 150) + utmp(8, "pts/1", "", 180)
            + utmp(8, "pts/0", "", 200) + utmp(7, "pts/0", "ann", 300));
    const LoginHistory ann = readLoginHistory(folder.file("wtmp"), "ann");
    EXPECT_EQ(ann.logons, 2);
    EXPECT_EQ(ann.lastLogon, 300);
    EXPECT_EQ(ann.lastLogoff, 200);
    EXPECT_EQ(readLoginHistory(folder.file("wtmp"), "carl").logons, 0);
}

// The system keeps these times in 32 bits, the low bits of the time: a
// logon after January 2038 sets the top bit, and is still a date before 2106.
TEST(LoginRecordsTest, TimesPast2038AreReadAsTheirDates)
{
    tw::testsupport::TempFolder folder("tw-logins");
    constexpr std::uint32_t kLogon = 2'200'000'000; // 18 September 2039
    constexpr std::uint32_t kLogoff = 4'000'000'000; // 2 October 2096
    std::string lastlog(292 * 2, '\0');
    std::memcpy(lastlog.data() + 292, &kLogon, sizeof kLogon);
    folder.write("lastlog", lastlog);
    EXPECT_EQ(readLastLogon(folder.file("lastlog"), 1), std::int64_t { kLogon });

    std::string wtmp(384 * 2, '\0');
    const std::int16_t types[] = { 7, 8 };
    const std::uint32_t seconds[] = { kLogon, kLogoff };
    for (std::size_t i = 0; i < 2; ++i) {
        char* record = wtmp.data() + 384 * i;
        std::memcpy(record, &types[i], sizeof types[i]);
        std::memcpy(record + 8, "pts/0", 5);
        std::memcpy(record + 44, "ann", i == 0 ? 3 : 0);
        std::memcpy(record + 340, &seconds[i], sizeof seconds[i]);
    }
    folder.write("wtmp", wtmp);
    const LoginHistory ann = readLoginHistory(folder.file("wtmp"), "ann");
    EXPECT_EQ(ann.lastLogon, std::int64_t { kLogon });
    EXPECT_EQ(ann.lastLogoff, std::int64_t { kLogoff });
}

} // namespace local_accounts_test
