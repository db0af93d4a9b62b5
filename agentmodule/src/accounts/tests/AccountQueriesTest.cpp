/*
 * Checks the account listings and their wording against a small set of account files written
 * before each test. SetUp lays out passwd, shadow, group and a side file of comments, and the
 * queries read them back as records of named fields. The helpers fetch one field by key, so that
 * an expectation names the field it is about. Two tests then replace shadow or add a lastlog to
 * reach dates after 2038, and the last test checks the flag wording without any files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "agentmodule/src/accounts/AccountQueries.h"
#include "testing/EnvironmentOverride.h"
#include "testing/PrivateAccounts.h"

namespace account_queries_test {

using namespace tw::quenra;
using namespace tw::quenra::accounts;

// The pointer leads into the record and is valid as long as the record is. With a repeated key the
// first one wins.
const Value* field(const Record& record, std::string_view key)
{
    for (const Field& f : record)
        if (f.key == key)
            return &f.value;
    return nullptr;
}

std::string text(const Record& record, std::string_view key)
{
    const Value* value = field(record, key);
    // std::get throws if the field holds another type, so these two helpers check the type of a
    // field along with its value.
    return value ? std::get<std::string>(*value) : "<missing>";
}

std::int64_t number(const Record& record, std::string_view key)
{
    const Value* value = field(record, key);
    // The fallback is -999 and not -1, because -1 is a real value here, as in max_storage.
    return value ? std::get<std::int64_t>(*value) : -999;
}

class AccountQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const long today = static_cast<long>(std::time(nullptr) / 86400);
        m_root.folder().write("etc/passwd",
            "root:x:0:0:root:/root:/bin/sh\n"
            "Administrator:x:1000:100:Built-in Admin,,,:/home/admin:/bin/sh\n"
            "guest:x:1001:100::/home/guest:/bin/sh\n"
            "carol:x:1002:100:Carol:/home/carol:/bin/sh\n"
            "ws01$:x:1100:100::/nonexistent:/usr/sbin/nologin\n");
        // The entries differ on purpose. The "!" in front of the hash disables guest and ws01$,
        // and guest has no maximum password age. For carol, a last change on day 0 means that the
        // password must be changed, the maximum of 30 days means that it does expire, and the
        // expiry day is yesterday, worked out from the clock so that it stays in the past.
        m_root.folder().write("etc/shadow",
            "root:*:19000:0:99999:7:::\n"
            "Administrator:$6$a$b:19000:0:99999:7:::\n"
            "guest:!$6$a$b:19000:0:::::\n"
            "carol:$6$a$b:0:0:30:7::"
                + std::to_string(today - 1)
                + ":\n"
                  "ws01$:!:19000:0:99999:7:::\n");
        m_root.folder().write("etc/group", "root:x:0:\nsudo:x:27:Administrator\nusers:x:100:\n");
        m_root.folder().write("var/lib/tarnwell/accounts", "guest\tcomment\tThe guest\n");
        // Dates are printed in local time, so the zone is fixed to make the expected texts hold on
        // any machine.
        m_zone.set("TZ", "UTC");
    }

    tw::testsupport::PrivateAccounts m_root;
    tw::testsupport::EnvironmentOverride m_zone;
    tw::accounts::LocalAccounts m_accounts;
};

TEST_F(AccountQueriesTest, FastListFiltersByPatternFieldAndExactness)
{
    struct Case {
        std::vector<std::string> patterns;
        std::int64_t field;
        bool exact;
        std::size_t count;
    };
    // Of the five entries in passwd, ws01$ is a machine, which leaves four. "ADM" finds
    // Administrator in any case as a part of the name, but with exact set the whole name is
    // needed. Guest has no full name and drops out of the search by field 1, leaving three.
    const Case cases[] = {
        { {}, 0, false, 4 }, // every user account; machine accounts are not users
        { { "x" }, 3, false, 4 }, // another field: no filter
        { { "ADM" }, 0, false, 1 }, { { "ADM" }, 0, true, 0 }, { { "administrator" }, 0, true, 1 },
        { { "" }, 1, false, 3 }, // accounts without a full name are left out
        { { "guest" }, 2, false, 1 }, // the comment
    };
    for (const Case& c : cases) {
        const Records records = GetAccountsFast(m_accounts, c.patterns, c.field, c.exact);
        EXPECT_EQ(records.size(), c.count) << (c.patterns.empty() ? "" : c.patterns[0]) << " " << c.field;
    }
    const Records admin = GetAccountsFast(m_accounts, { "adm" }, 0, false);
    ASSERT_EQ(admin.size(), 1U);
    EXPECT_EQ(admin[0].key, "Administrator");
    EXPECT_EQ(text(admin[0].fields, "full_name"), "Built-in Admin");
    // The value is 0x10000 (the maximum of 99999 days counts as no expiry) | 0x200 (normal
    // account) | 0x1 (script).
    EXPECT_EQ(number(admin[0].fields, "flags"), 0x10201);
}

TEST_F(AccountQueriesTest, ComputerAccountsAreTheNamesEndingInDollar)
{
    // The old text shows that a successful call clears the error.
    std::string error = "old";
    const Records machines = GetComputerAccounts(m_accounts, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(machines.size(), 1U);
    EXPECT_EQ(machines[0].key, "ws01$");
    EXPECT_EQ(text(machines[0].fields, "flags"), "Disabled, Password never expires, Workstation trust account");
    // The value is 0x10000 (password never expires) | 0x1000 (workstation trust) | 0x2 (disabled)
    // | 0x1 (script). The script bit has no word in the text above.
    EXPECT_EQ(number(machines[0].fields, "flags_raw"), 0x11003);
    EXPECT_EQ(number(machines[0].fields, "user_id"), 1100);
}

TEST_F(AccountQueriesTest, LevelThreeRecordsAndDates)
{
    // The unknown name is left out without a placeholder, so the records at 0, 1 and 2 are
    // Administrator, guest and carol.
    const Records records = GetAccountInfo(m_accounts, { "Administrator", "nobody-here", "guest", "carol" }, false);
    ASSERT_EQ(records.size(), 3U);
    const Record& admin = records[0].fields;
    // The count with the first and last key pins the layout, so a field added or moved shows up
    // here.
    ASSERT_EQ(admin.size(), 26U);
    EXPECT_EQ(admin[0].key, "password_age");
    EXPECT_EQ(admin[25].key, "password_expired");
    EXPECT_EQ(text(admin, "priv"), "Admin");
    EXPECT_EQ(text(admin, "flags"), "Pwd does not expire");
    EXPECT_EQ(text(admin, "acct_expires"), "Never");
    EXPECT_EQ(text(admin, "last_logon"), "");
    EXPECT_EQ(text(admin, "logon_hours"), "");
    EXPECT_EQ(number(admin, "user_id"), 1000);
    EXPECT_EQ(number(admin, "primary_group_id"), 100);
    EXPECT_EQ(number(admin, "max_storage"), -1);
    EXPECT_EQ(text(records[1].fields, "flags"), "Disabled, Pwd does not expire");
    EXPECT_EQ(text(records[1].fields, "comment"), "The guest");
    EXPECT_EQ(text(records[1].fields, "priv"), "User");
    // Expired yesterday, and must change the password.
    EXPECT_EQ(text(records[2].fields, "flags"), "Disabled, Pwd expired");
    EXPECT_EQ(number(records[2].fields, "password_expired"), 1);

    // With the raw switch the expiry comes as its number in text form, and "Never" becomes
    // 4294967295. GetAccountDates gives the same form, where a missing logon is "0" and not empty.
    const Records raw = GetAccountInfo(m_accounts, { "Administrator" }, true);
    EXPECT_EQ(text(raw[0].fields, "acct_expires"), "4294967295");
    const Records dates = GetAccountDates(m_accounts, { "Administrator", "nobody-here" });
    ASSERT_EQ(dates.size(), 1U);
    EXPECT_EQ(text(dates[0].fields, "last_logon"), "0");
    EXPECT_EQ(text(dates[0].fields, "acct_expires"), "4294967295");
}

TEST_F(AccountQueriesTest, AnExpiryAfter2038IsShownAsItsDate)
{
    // Day 25000 is 13 June 2038, past the largest signed 32-bit second.
    m_root.folder().write("etc/shadow", "carol:$6$a$b:19000:0:99999:7::25000:\n");
    // Day 25000 is second 2160000000, above the signed 32-bit limit of 2147483647, so a signed
    // reading would turn the date negative.
    const Records records = GetAccountInfo(m_accounts, { "carol" }, false);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(text(records[0].fields, "acct_expires"), "Sun Jun 13 00:00:00 2038");
}

TEST_F(AccountQueriesTest, ALogonAfter2038IsShownAsItsDate)
{
    // lastlog holds the low 32 bits of the time, by uid (Administrator is 1000).
    constexpr std::uint32_t kLogon = 2'200'000'000;
    // A record takes 292 bytes and sits at uid times 292, so uid 1000 starts at byte 292000. Room
    // for 1001 records is the least that holds it, and the zeros before it mean no logon.
    std::string lastlog(292 * 1001, '\0');
    std::memcpy(lastlog.data() + 292 * 1000, &kLogon, sizeof kLogon);
    m_root.folder().write("var/log/lastlog", lastlog);
    const Records records = GetAccountInfo(m_accounts, { "Administrator" }, false);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(text(records[0].fields, "last_logon"), "Sun Sep 18 23:06:40 2039");
    const Records dates = GetAccountDates(m_accounts, { "Administrator" });
    ASSERT_EQ(dates.size(), 1U);
    // Read as a signed number, this would be -2094967296.
    EXPECT_EQ(text(dates[0].fields, "last_logon"), "2200000000");
}

TEST(AccountFlagWordsTest, WordsFollowTheTables)
{
    // The bits 0x10000 and 0x2 have words and 0x200 has none. The last word comes from the second
    // argument, which adds nothing when the flags are 0, as the next check shows.
    EXPECT_EQ(accountFlagsText(0x10202, 1), "Disabled, Pwd does not expire, Pwd expired");
    EXPECT_EQ(accountFlagsText(0, 1), "");
    EXPECT_EQ(machineFlagsText(0x1002), "Disabled, Workstation trust account");
    EXPECT_EQ(machineFlagsText(0x80), "Encrypted test password allowed");
    EXPECT_EQ(authFlagsText(3), "");
    EXPECT_EQ(authFlagsText(8), "Accounts");
    EXPECT_EQ(privText(2), "Admin");
    // A level outside the table gives an empty text.
    EXPECT_EQ(privText(7), "");
}

} // namespace account_queries_test
