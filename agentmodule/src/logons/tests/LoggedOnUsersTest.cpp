#include "agentmodule/src/logons/LoggedOnUsers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <utmp.h>

#include "platform/security/Accounts.h"
#include "testing/TempFolder.h"

namespace tw::quenra::logons {
namespace logged_on_users_test {

// Appends a login record of `type` for `user`.
void appendEntry(const std::string& path, short type, const std::string& user, const std::string& line)
{
    utmp entry {};
    entry.ut_type = type;
    std::strncpy(entry.ut_user, user.c_str(), sizeof entry.ut_user);
    std::strncpy(entry.ut_line, line.c_str(), sizeof entry.ut_line);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file.write(reinterpret_cast<const char*>(&entry), sizeof entry);
}

std::string field(const Record& record, const std::string& key)
{
    for (const Field& each : record) {
        if (each.key == key)
            return std::get<std::string>(each.value);
    }
    return "(none)";
}

TEST(LoggedOnUsersTest, ProfileKeysNameTheirSids)
{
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
    appendEntry(utmpPath, LOGIN_PROCESS, "LOGIN", "tty1");
    appendEntry(utmpPath, USER_PROCESS, self->pw_name, "pts/0");
    appendEntry(utmpPath, USER_PROCESS, "no-such-user-here", "pts/1");
    appendEntry(utmpPath, USER_PROCESS, "root", "pts/2");
    appendEntry(utmpPath, USER_PROCESS, self->pw_name, "pts/3");
    appendEntry(utmpPath, DEAD_PROCESS, "root", "pts/4");

    std::vector<std::string> expectedKeys { tw::secdesc::userSid(::getuid()).toString() };
    if (::getuid() != 0)
        expectedKeys.push_back(tw::secdesc::userSid(0).toString());
    EXPECT_EQ(LoadedProfileKeys(utmpPath), expectedKeys);

    const LoggedOnResult result = LoggedOnUsers(utmpPath, "HOST");
    ASSERT_EQ(result.local.size(), expectedKeys.size());
    EXPECT_EQ(result.local[0].key, "0");
    EXPECT_EQ(field(result.local[0].fields, "server"), "HOST");
    EXPECT_EQ(field(result.local[0].fields, "username"), self->pw_name);
    EXPECT_FALSE(field(result.local[0].fields, "domain").empty());
    EXPECT_EQ(result.local.back().key, std::to_string(expectedKeys.size() - 1));
    EXPECT_TRUE(result.session.empty());
    EXPECT_EQ(result.error, "");

    EXPECT_TRUE(LoggedOnUsers(folder.file("missing"), "HOST").local.empty());
}

} // namespace logged_on_users_test
} // namespace tw::quenra::logons
