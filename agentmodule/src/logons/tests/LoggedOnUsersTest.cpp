/*
 * Tests the logon lists with login records written to a temporary file and a shell script in place
 * of the SMB status program. appendEntry writes the same raw utmp structure that the code under
 * test reads, and `field` turns a record value into text for comparison. Account names and domains
 * are taken from the machine the tests run on, so expectations are computed where they depend on
 * it.
 */
#include "agentmodule/src/logons/LoggedOnUsers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utmp.h>

#include "platform/security/Accounts.h"
#include "testing/TempFolder.h"

namespace tw::quenra::logons {
namespace logged_on_users_test {

// Appends a login record of `type` for `user`.
void appendEntry(const std::string& path, short type, const std::string& user, const std::string& line)
{
    // Zeroing the entry first keeps the fields not set here defined. A user name as long as
    // ut_user is stored without a NUL, a form the reader allows for. Append mode makes the order
    // of calls the order of records.
    utmp entry {};
    entry.ut_type = type;
    std::strncpy(entry.ut_user, user.c_str(), sizeof entry.ut_user);
    std::strncpy(entry.ut_line, line.c_str(), sizeof entry.ut_line);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file.write(reinterpret_cast<const char*>(&entry), sizeof entry);
}

std::string field(const Record& record, const std::string& key)
{
    // Numbers come back as decimal text. "(none)" keeps a key that is absent apart from one whose
    // value is empty.
    for (const Field& each : record) {
        if (each.key == key)
            return std::holds_alternative<std::string>(each.value) ? std::get<std::string>(each.value)
                                                                   : std::to_string(std::get<std::int64_t>(each.value));
    }
    return "(none)";
}

// An SMB server status program that reports one guest session.
std::string fakeSmbStatus(const tw::testsupport::TempFolder& folder)
{
    // The script ignores its arguments and prints one fixed session under uid 0. The mode set
    // afterwards makes it executable.
    folder.write("smbstatus",
        "#!/bin/sh\necho '{\"sessions\": {\"5\": {\"session_id\": \"5\", \"uid\": 0, \"username\": \"root\", "
        "\"session_dialect\": \"SMB3_11\", \"hostname\": \"ipv4:127.0.0.1:4000\"}}}'\n");
    ::chmod(folder.file("smbstatus").c_str(), 0755);
    return folder.file("smbstatus");
}

TEST(LoggedOnUsersTest, ProfileKeysNameTheirSids)
{
    // An empty expectation means that no SID comes back. The fourth key has ten sub-authorities,
    // of which the first eight are kept. "S-1-5" has only two numbers, and 99999999999 is above
    // the 32-bit limit of 4294967295.
    const std::pair<const char*, const char*> cases[] = {
        { "S-1-5-18", "S-1-5-18" },
        { "S-1-5-21-1-2-3-1001", "S-1-5-21-1-2-3-1001" },
        { "S-1-22-1-1000", "S-1-22-1-1000" },
        { "S-1-5-21-1-2-3-4-5-6-7-8-9", "S-1-5-21-1-2-3-4-5-6-7" },
        { ".DEFAULT", "" },
        { "S-1-5-21-1-2-3-1001_Classes", "" },
        { "S-1-5", "" },
        { "nothing", "" },
        { "S-1-99999999999-1", "" },
    };
    for (const auto& [key, expected] : cases) {
        const std::optional<tw::secdesc::Sid> sid = ProfileKeySid(key);
        EXPECT_EQ(sid ? sid->toString() : std::string(), expected) << key;
    }
}

TEST(LoggedOnUsersTest, UsersWithASessionAreListedOnce)
{
    tw::testsupport::TempFolder folder("tw-logons");
    const std::string utmpPath = folder.file("utmp");
    const passwd* self = ::getpwuid(::getuid());
    ASSERT_NE(self, nullptr);
    // Of these six records, three count: the current user twice and root once. The LOGIN_PROCESS
    // and DEAD_PROCESS entries have the wrong type, and "no-such-user-here" is expected to have no
    // account.
    appendEntry(utmpPath, LOGIN_PROCESS, "LOGIN", "tty1");
    appendEntry(utmpPath, USER_PROCESS, self->pw_name, "pts/0");
    appendEntry(utmpPath, USER_PROCESS, "no-such-user-here", "pts/1");
    appendEntry(utmpPath, USER_PROCESS, "root", "pts/2");
    appendEntry(utmpPath, USER_PROCESS, self->pw_name, "pts/3");
    appendEntry(utmpPath, DEAD_PROCESS, "root", "pts/4");

    std::vector<std::string> expectedKeys { tw::secdesc::userSid(::getuid()).toString() };
    // When the tests run as root, the current user and root share one SID, and a single key is
    // left.
    if (::getuid() != 0)
        expectedKeys.push_back(tw::secdesc::userSid(0).toString());
    EXPECT_EQ(LoadedProfileKeys(utmpPath), expectedKeys);

    // The status program named here does not exist in the fresh folder, so the session list has to
    // stay empty, without an error text.
    const tw::shares::SmbSessions noServer({}, folder.file("no-smbstatus"));
    const LoggedOnResult result = LoggedOnUsers(utmpPath, "HOST", noServer);
    ASSERT_EQ(result.local.size(), expectedKeys.size());
    EXPECT_EQ(result.local[0].key, "0");
    EXPECT_EQ(field(result.local[0].fields, "server"), "HOST");
    EXPECT_EQ(field(result.local[0].fields, "username"), self->pw_name);
    // The domain depends on the machine, so only its presence is checked.
    EXPECT_FALSE(field(result.local[0].fields, "domain").empty());
    // Two keys end at "1"; a run as root has one key and ends at "0".
    EXPECT_EQ(result.local.back().key, std::to_string(expectedKeys.size() - 1));
    EXPECT_TRUE(result.session.empty());
    EXPECT_EQ(result.error, "");

    // A login file that cannot be opened counts as nobody logged on.
    EXPECT_TRUE(LoggedOnUsers(folder.file("missing"), "HOST", noServer).local.empty());
}

TEST(LoggedOnUsersTest, SessionsTakeTheNextNumbers)
{
    tw::testsupport::TempFolder folder("tw-logons");
    const std::string utmpPath = folder.file("utmp");
    // A single local record takes "0", which leaves "1" for the session and shows that both lists
    // draw on one counter.
    appendEntry(utmpPath, USER_PROCESS, "root", "pts/0");
    const tw::shares::SmbSessions server({}, fakeSmbStatus(folder), folder.file("no-testparm"));

    const LoggedOnResult result = LoggedOnUsers(utmpPath, "HOST", server);
    ASSERT_EQ(result.local.size(), 1U);
    ASSERT_EQ(result.session.size(), 1U);
    EXPECT_EQ(result.local[0].key, "0");
    EXPECT_EQ(result.session[0].key, "1");
    EXPECT_EQ(field(result.session[0].fields, "server"), "HOST");
    EXPECT_EQ(field(result.session[0].fields, "client"), "SMB3_11");
    EXPECT_EQ(result.error, "");
}

TEST(LoggedOnUsersTest, SessionRecords)
{
    // The dereference relies on uid 0 having a nameable account on the test machine.
    const std::string rootDomain = tw::secdesc::lookupSid(tw::secdesc::userSid(0))->domain;
    struct Case {
        tw::shares::SmbSession session;
        const char* username;
        std::string computer;
        const char* flags;
    };
    // The second row shows the account behind uid 0 replacing the session's own name "smbguest".
    // The last two keep the session's name and an empty domain, one because its uid is negative,
    // the other because 3999999999 is expected to have no account. The 7 and 2 in the first row
    // differ, so a mix-up of time and open count would show.
    const Case cases[] = {
        { { "root", 0, "SMB3_11", "ipv4", true, false, 7, 2 }, "root", rootDomain, "Guest, Noencryption" },
        { { "smbguest", 0, "SMB2_10", "ipv6", true, true, 0, 0 }, "root", rootDomain, "Guest" },
        { { "alice", -1, "SMB3_00", "ipv4", false, false, 0, 0 }, "alice", "", "Noencryption" },
        { { "ghost", 3999999999, "SMB3_11", "ipv4", false, true, 0, 0 }, "ghost", "", "" },
    };
    // The session's user name is added to each check because it is what tells the rows apart in a
    // failure message.
    for (const Case& c : cases) {
        const Record record = SessionRecord(c.session, "HOST");
        EXPECT_EQ(field(record, "username"), c.username) << c.session.userName;
        EXPECT_EQ(field(record, "computer"), c.computer) << c.session.userName;
        EXPECT_EQ(field(record, "user_flags"), c.flags) << c.session.userName;
        EXPECT_EQ(field(record, "transport"), c.session.transport) << c.session.userName;
        EXPECT_EQ(field(record, "time"), std::to_string(c.session.connectedSeconds)) << c.session.userName;
        EXPECT_EQ(field(record, "num_opens"), std::to_string(c.session.openCount)) << c.session.userName;
        EXPECT_EQ(field(record, "idle_time"), "0") << c.session.userName;
    }
}

} // namespace logged_on_users_test
} // namespace tw::quenra::logons
