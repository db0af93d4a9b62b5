/*
 * Exercises user rights, audit policy, account policy and file security against a private registry
 * and private account files. Most policy tests follow one path: write or replace a configuration
 * file, call SetNTPolicy or ReadAccountPolicy, then compare both the values and the exact file
 * text, so that a change which loses other settings shows up. Files that a test reads without
 * having written them come with the private root. One test uses the system's real accounts
 * instead, and expects to change nothing there.
 */
#include <gtest/gtest.h>

#include <sys/acl.h>
#include <sys/stat.h>

#include "agentmodule/src/accounts/Policies.h"
#include "agentmodule/src/accounts/UserRights.h"
#include "testing/PrivateAccounts.h"
#include "testing/PrivateRegistry.h"

namespace rights_and_policies_test {

using namespace tw::quenra;
using namespace tw::quenra::accounts;

class RightsAndPoliciesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // User id 1500 is used again by the file security test, which expects it to read back as
        // svc.
        m_root.folder().write("etc/passwd", "root:x:0:0:root:/root:/bin/sh\nsvc:x:1500:100::/srv:/bin/sh\n");
    }

    tw::testsupport::PrivateRegistry m_registry;
    tw::testsupport::PrivateAccounts m_root;
    tw::accounts::LocalAccounts m_accounts;
};

TEST_F(RightsAndPoliciesTest, RightsByAllThreeNames)
{
    const RightColumns columns = AllUserRights();
    ASSERT_EQ(columns.rights.size(), 27U);
    EXPECT_EQ(columns.advanced[1], "1");
    const Records known = GetKnownRights();
    ASSERT_EQ(known.size(), 27U);

    std::string error;
    // One call mixes the three kinds of name: a description, a short name and a constant. Reading
    // back gives short names, so "Log on as a service" returns as "Service Logon".
    ASSERT_TRUE(
        SetAccountRights(m_accounts, "svc", { "Log on as a service", "Shutdown", "SeDebugPrivilege" }, {}, error))
        << error;
    // The description is not found in lower case. The list read below has no backup right either,
    // so one unknown name keeps the valid one beside it from being granted.
    EXPECT_FALSE(SetAccountRights(m_accounts, "svc", { "log on as a service", "SeBackupPrivilege" }, {}, error));
    EXPECT_EQ(error.rfind("SetPrivilegeOnAccount(): ", 0), 0U) << error;
    EXPECT_NE(error.find("(1313)"), std::string::npos) << error;
    // The right was granted as SeDebugPrivilege and is removed by its description; both name the
    // same right.
    ASSERT_TRUE(SetAccountRights(m_accounts, "svc", {}, { "Debug programs" }, error));

    std::vector<std::string> rights;
    ASSERT_TRUE(GetAccountRights(m_accounts, "svc", rights, error)) << error;
    EXPECT_EQ(rights, (std::vector<std::string> { "Service Logon", "Shutdown" }));
    EXPECT_FALSE(GetAccountRights(m_accounts, "ghost", rights, error));
    EXPECT_EQ(error, "Cannot find SID for account ghost");

    Holders holders;
    EXPECT_EQ(EnumerateAccountsWithUserRight(m_accounts, "", "SeServiceLogonRight", holders), 1);
    EXPECT_EQ(holders.accounts, (std::vector<std::string> { "svc" }));
    EXPECT_EQ(holders.types, (std::vector<std::string> { "User" }));
    // This call takes the constant name only: the description finds no holders, and neither does a
    // query for another computer.
    EXPECT_EQ(EnumerateAccountsWithUserRight(m_accounts, "", "Log on as a service", holders), 0);
    EXPECT_EQ(EnumerateAccountsWithUserRight(m_accounts, "\\\\elsewhere", "SeServiceLogonRight", holders), 0);

    const Records full = AllUserRightsFull(m_accounts);
    for (const KeyedRecord& right : full) {
        if (right.key != "SeServiceLogonRight")
            continue;
        // svc is the only holder: the last field holds 1 and the field at index 3 its name. Both
        // checks depend on the order of the fields.
        EXPECT_EQ(std::get<std::int64_t>(right.fields.back().value), 1);
        EXPECT_EQ(std::get<std::string>(right.fields[3].value), "svc");
    }

    WorldName world;
    ASSERT_TRUE(WorldSIDToName(world, error));
    EXPECT_EQ(world.name, "Everyone");
    EXPECT_EQ(world.domain, "");
    EXPECT_EQ(world.type, "WellKnownGroup");
}

// On the system's own accounts a name with a NUL byte names no account: the
// account database would read it only up to the NUL, and "root\0x" would
// grant or read the rights of root.
TEST_F(RightsAndPoliciesTest, ANameWithANulByteNamesNoSystemAccount)
{
    // Built on the real root "/" rather than m_root, because the rule concerns the system's own
    // account database.
    const tw::accounts::LocalAccounts system(tw::accounts::AccountsRoot("/"));
    // The length must be given, or the string would end at the NUL and become plain "root".
    const std::string name("root\0x", 6);
    std::string error;
    EXPECT_FALSE(SetAccountRights(system, name, { "Shutdown" }, {}, error));
    std::vector<std::string> rights;
    // The read may fail or give an empty list; only a right listed for root shows that the write
    // reached it.
    EXPECT_FALSE(GetAccountRights(system, "root", rights, error) && !rights.empty()) << "root was granted a right";
    EXPECT_FALSE(GetAccountRights(system, name, rights, error));
    EXPECT_EQ(error, "Cannot find SID for account " + name);
}

TEST_F(RightsAndPoliciesTest, AuditPolicyWords)
{
    AuditedEvents events;
    ASSERT_TRUE(GetAuditedEvents("", events));
    EXPECT_EQ(events.mode, "Disabled");
    ASSERT_EQ(events.names.size(), 9U);
    EXPECT_EQ(events.names[8], "Domain Account Logon");

    // Each result lands at the category's fixed index: Logon/Logoff at 1, Directory Service Access
    // at 7, Domain Account Logon at 8. "1" marks an audited outcome and an empty text one that is
    // not.
    EXPECT_TRUE(SetAuditedEvent("", "Logon/Logoff", "Success and Failure"));
    EXPECT_TRUE(SetAuditedEvent("", "Domain Account Logon", "failure"));
    EXPECT_TRUE(SetAuditedEvent("", "Directory Service Access", "success"));
    // An unknown category and an unknown outcome word are both refused.
    EXPECT_FALSE(SetAuditedEvent("", "Nothing here", "success"));
    EXPECT_FALSE(SetAuditedEvent("", "Account Management", "neither"));
    EXPECT_TRUE(SetAuditMode("", "Enabled"));
    ASSERT_TRUE(GetAuditedEvents("", events));
    EXPECT_EQ(events.mode, "Enabled");
    EXPECT_EQ(events.success[1], "1");
    EXPECT_EQ(events.failure[1], "1");
    EXPECT_EQ(events.success[8], "");
    EXPECT_EQ(events.failure[8], "1");
    EXPECT_EQ(events.success[7], "1");
    EXPECT_EQ(events.success[6], "");
    // Shorter words are accepted too: "logon" for a category and "disable" for the mode.
    EXPECT_TRUE(SetAuditedEvent("", "logon", "none"));
    EXPECT_TRUE(SetAuditMode("", "disable"));
    ASSERT_TRUE(GetAuditedEvents("", events));
    EXPECT_EQ(events.mode, "Disabled");
    EXPECT_EQ(events.failure[1], "");
    EXPECT_FALSE(GetAuditedEvents("\\\\elsewhere", events));
}

TEST_F(RightsAndPoliciesTest, AccountPolicyReadAndWritten)
{
    // The values are found by position: 0 minimum length, 1 maximum age, 2 minimum age, 5 lockout
    // duration, 6 observation window, 7 lockout threshold. Ages and lockout times are in seconds.
    AccountPolicyValues policy = ReadAccountPolicy(m_accounts);
    EXPECT_TRUE(policy.level0 && policy.level3);
    EXPECT_EQ(policy.values[0], 8U); // pwquality's default length
    // The largest 32-bit value stands for a password that does not expire.
    EXPECT_EQ(policy.values[1], 4294967295U); // PASS_MAX_DAYS 99999
    EXPECT_EQ(policy.values[7], 3U);

    std::string error;
    // The lower-case field decides the maximum age: 2592000 / 86400 = 30 days, as the file shows
    // below, and not the 1 given under the upper-case name.
    ASSERT_EQ(SetNTPolicy(m_accounts, { "min_passwd_len", "lockout_threshold", "MAX_PASSWD_AGE", "max_passwd_age" },
                  { "12", "5", "1", "2592000" }, error),
        1);
    EXPECT_EQ(error, "None");
    policy = ReadAccountPolicy(m_accounts);
    EXPECT_EQ(policy.values[0], 12U);
    EXPECT_EQ(policy.values[1], 2592000U);
    EXPECT_EQ(policy.values[7], 5U);
    EXPECT_EQ(m_root.folder().read("etc/login.defs"),
        "# account policy\nPASS_MAX_DAYS\t30\nPASS_MIN_DAYS\t0\nUID_MIN\t1000\n");
    // One field with no value is refused before any pairing, with a result of 0.
    EXPECT_EQ(SetNTPolicy(m_accounts, { "min_passwd_len" }, {}, error), 0);
    EXPECT_EQ(error, "Number of fields and values not the same.");
}

// login.defs keeps password ages in days, where 0 is no minimum age (and a
// maximum age this module takes for none given): an age below one day is
// kept as one day, not lost.
TEST_F(RightsAndPoliciesTest, PasswordAgesBelowOneDayAreKeptAsOneDay)
{
    std::string error;
    // Half a day (43200 seconds) and a single second both become 1 day, read back as 86400.
    ASSERT_EQ(SetNTPolicy(m_accounts, { "max_passwd_age", "min_passwd_age" }, { "43200", "1" }, error), 1) << error;
    AccountPolicyValues policy = ReadAccountPolicy(m_accounts);
    EXPECT_EQ(policy.values[1], 86400U);
    EXPECT_EQ(policy.values[2], 86400U);
    EXPECT_EQ(m_root.folder().read("etc/login.defs"),
        "# account policy\nPASS_MAX_DAYS\t1\nPASS_MIN_DAYS\t1\nUID_MIN\t1000\n");
    // No minimum age stays none; past one day, the whole days are kept.
    ASSERT_EQ(SetNTPolicy(m_accounts, { "max_passwd_age", "min_passwd_age" }, { "216000", "0" }, error), 1) << error;
    policy = ReadAccountPolicy(m_accounts);
    EXPECT_EQ(policy.values[1], 172800U);
    EXPECT_EQ(policy.values[2], 0U);
}

// pam_faillock takes an unlock_time of "never" as it takes 0, a lockout
// that lasts until it is cleared: the lockout duration reads the same.
TEST_F(RightsAndPoliciesTest, AnUnlockTimeOfNeverReadsAsZero)
{
    for (const char* unlockTime : { "0", "never" }) {
        m_root.folder().write("etc/security/faillock.conf", std::string("unlock_time = ") + unlockTime + "\n");
        EXPECT_EQ(ReadAccountPolicy(m_accounts).values[5], 0U) << unlockTime;
    }
}

// A lockout duration of "never" is written as pam_faillock's own "never":
// the "-1" it refuses left its default, and a locked account was let in
// again after ten minutes.
TEST_F(RightsAndPoliciesTest, ALockoutDurationOfNeverIsWrittenAsFaillocksNever)
{
    m_root.folder().write("etc/security/faillock.conf", "deny = 3\nunlock_time = 600\n");
    std::string error;
    // 4294967295 is the value callers give for "never". It does not read back as itself but as 0,
    // the form the test above expects for an unlock_time of never.
    ASSERT_EQ(SetNTPolicy(m_accounts, { "lockout_duration" }, { "4294967295" }, error), 1) << error;
    EXPECT_EQ(m_root.folder().read("etc/security/faillock.conf"), "deny = 3\nunlock_time = never\n");
    EXPECT_EQ(ReadAccountPolicy(m_accounts).values[5], 0U);
    // A finite time replaces "never" on the same line, and the deny setting is left alone.
    ASSERT_EQ(SetNTPolicy(m_accounts, { "lockout_duration" }, { "900" }, error), 1) << error;
    EXPECT_EQ(m_root.folder().read("etc/security/faillock.conf"), "deny = 3\nunlock_time = 900\n");
}

// pam_faillock keeps an unlock_time or a fail_interval of at most a week and
// takes its default (600 or 900 seconds) for a longer one: such a value is
// refused as the system's own policy call refuses a value out of range, and
// the file keeps its settings.
TEST_F(RightsAndPoliciesTest, ALockoutTimeLongerThanFaillockKeepsIsRefused)
{
    const std::string settings = "deny = 3\nunlock_time = 600\nfail_interval = 900\n";
    struct Case {
        const char* field;
        const char* value;
        int result;
    };
    // A week is 7 * 86400 = 604800 seconds, so 604801 is the first value refused. 4294967294 is
    // one below "never" and counts as a time that is too long. The window has no "never", so even
    // 4294967295 is refused there.
    const Case cases[] = {
        { "lockout_duration", "604800", 1 },
        { "lockout_duration", "604801", 0 },
        { "lockout_duration", "2592000", 0 },
        { "lockout_duration", "4294967294", 0 },
        { "lockout_observation_window", "604800", 1 },
        { "lockout_observation_window", "604801", 0 },
        { "lockout_observation_window", "4294967295", 0 },
    };
    for (const Case& each : cases) {
        // Written anew for each case, so that a value accepted earlier cannot affect the next
        // comparison.
        m_root.folder().write("etc/security/faillock.conf", settings);
        std::string error;
        EXPECT_EQ(SetNTPolicy(m_accounts, { each.field }, { each.value }, error), each.result)
            << each.field << " " << each.value;
        if (each.result == 1)
            continue;
        // The lockout fields belong to level 3, which the text names, and 87 is the system's code
        // for an invalid parameter.
        EXPECT_EQ(error.rfind("NetUserModalsSet() info3", 0), 0U) << error;
        EXPECT_NE(error.find("(87)"), std::string::npos) << error;
        EXPECT_EQ(m_root.folder().read("etc/security/faillock.conf"), settings) << each.field << " " << each.value;
    }
}

// A lockout time pam_faillock refuses reads as the default it keeps instead.
TEST_F(RightsAndPoliciesTest, ALockoutTimeFaillockRefusesReadsAsItsDefault)
{
    // Each text is used for both settings, whose defaults differ: 600 for the duration and 900 for
    // the window. The last text does not fit in 32 bits and must give the default, not a wrapped
    // number.
    const struct {
        const char* text;
        std::uint32_t duration;
        std::uint32_t window;
    } cases[]
        = { { "604800", 604800, 604800 }, { "604801", 600, 900 }, { "-1", 600, 900 }, { "99999999999", 600, 900 } };
    for (const auto& each : cases) {
        m_root.folder().write("etc/security/faillock.conf",
            std::string("unlock_time = ") + each.text + "\nfail_interval = " + each.text + "\n");
        const AccountPolicyValues policy = ReadAccountPolicy(m_accounts);
        EXPECT_EQ(policy.values[5], each.duration) << each.text;
        EXPECT_EQ(policy.values[6], each.window) << each.text;
    }
}

TEST_F(RightsAndPoliciesTest, AnUnreadableLoginDefsLeavesLevelZeroUnwritten)
{
    const std::string defs = m_root.folder().file("etc/login.defs");
    std::filesystem::remove(defs);
    std::filesystem::create_directory(defs); // reading a folder fails for every user
    std::string error;
    // The two levels are handled separately. The length belongs to level 0, which cannot be read,
    // so the result is 0; the threshold belongs to level 3 and is still written. The error text
    // stays "None", so only the result tells of the failure.
    EXPECT_EQ(SetNTPolicy(m_accounts, { "min_passwd_len", "lockout_threshold" }, { "20", "7" }, error), 0);
    EXPECT_EQ(error, "None");
    const AccountPolicyValues policy = ReadAccountPolicy(m_accounts);
    EXPECT_FALSE(policy.level0);
    // A level that could not be read leaves its values at 0, so level0 must be checked before they
    // are used.
    EXPECT_EQ(policy.values[0], 0U);
    EXPECT_EQ(policy.values[7], 7U);
    EXPECT_EQ(m_root.folder().read("etc/security/pwquality.conf"), "# minlen = 8\n");
}

// A policy change whose later file cannot be read (here a folder stands at
// its name) fails before its first file is written.
TEST_F(RightsAndPoliciesTest, APolicyChangeThatFailsPartWayWritesNoFile)
{
    const std::string history = m_root.folder().file("etc/security/pwhistory.conf");
    std::filesystem::remove(history);
    std::filesystem::create_directories(history);
    std::string error;
    // The length goes to pwquality.conf and the history to pwhistory.conf. Both belong to level 0,
    // so the unreadable second file must also keep the new length of 20 out of the first.
    EXPECT_EQ(SetNTPolicy(m_accounts, { "min_passwd_len", "password_hist_len" }, { "20", "5" }, error), 0);
    EXPECT_EQ(error.rfind("NetUserModalsSet() info0", 0), 0U) << error;
    EXPECT_EQ(m_root.folder().read("etc/security/pwquality.conf"), "# minlen = 8\n");
    EXPECT_EQ(ReadAccountPolicy(m_accounts).values[0], 8U);
}

TEST_F(RightsAndPoliciesTest, FileSecurityFromOwnerGroupAndAcl)
{
    const std::string file = m_root.folder().file("secured");
    m_root.folder().write("secured", "x");
    // Only root may give a file away. Comparing the two conditions lets the test go on for other
    // users, who keep the file as their own.
    ASSERT_EQ(::chown(file.c_str(), 1500, 0) == 0, ::geteuid() == 0);
    ::chmod(file.c_str(), 0640);
    // An ACL that names a user needs a mask entry (m::), or acl_set_file refuses it as invalid.
    acl_t acl = acl_from_text("u::rw-,u:1500:r--,g::r--,m::r--,o::---");
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);

    std::string security = "old";
    ASSERT_TRUE(GetFileSecurity(m_accounts, file, security));
    // The owner is svc only when the chown above took effect, which needs root.
    if (::geteuid() == 0) {
        EXPECT_EQ(security.rfind("Owner=svc, ", 0), 0U) << security;
    }
    EXPECT_NE(security.find("Allow=(svc, R)"), std::string::npos) << security;
    // A failed call must leave the caller's text as it was.
    security = "kept";
    EXPECT_FALSE(GetFileSecurity(m_accounts, m_root.folder().file("missing"), security));
    EXPECT_EQ(security, "kept");
    EXPECT_GT(GetOSVersion(), 0);
}

} // namespace rights_and_policies_test
