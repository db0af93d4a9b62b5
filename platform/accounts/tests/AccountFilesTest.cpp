#include <gtest/gtest.h>

#include "platform/accounts/AccountErrors.h"
#include "platform/accounts/AccountFiles.h"

namespace account_files_test {

using namespace tw::accounts;

TEST(AccountFilesTest, PasswdShadowAndGroupLinesParse)
{
    const auto users
        = parsePasswd("root:x:0:0:root:/root:/bin/sh\nbad line\nann:x:1000:100:Ann Lee,Room 1,,:/home/ann:/bin/sh\n");
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[1].name, "ann");
    EXPECT_EQ(users[1].uid, 1000U);
    EXPECT_EQ(fullNameOf(users[1].gecos), "Ann Lee");

    const auto shadow = parseShadow("ann:!$6$x:0::30:::21915:\nshort:x\n");
    ASSERT_EQ(shadow.size(), 1U);
    EXPECT_EQ(shadow[0].lastChange, 0);
    EXPECT_FALSE(shadow[0].minimum.has_value());
    EXPECT_EQ(shadow[0].maximum, 30);
    EXPECT_EQ(shadow[0].expire, 21915);

    const auto groups = parseGroup("sudo:x:27:ann,bob\nusers:x:100:\n");
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].members, (std::vector<std::string> { "ann", "bob" }));
    EXPECT_TRUE(groups[1].members.empty());
}

TEST(AccountFilesTest, SettingsChangeOnlyTheKeysNamed)
{
    const std::string defs = "# PASS_MAX_DAYS 1\nPASS_MAX_DAYS\t99999\nUMASK 022\nPASS_MAX_DAYS 5\n";
    EXPECT_EQ(settingValue(defs, "PASS_MAX_DAYS", SettingsSyntax::Blank), "5");
    EXPECT_EQ(withSetting(defs, "PASS_MAX_DAYS", "30", SettingsSyntax::Blank),
        "# PASS_MAX_DAYS 1\nPASS_MAX_DAYS\t30\nUMASK 022\n");
    EXPECT_EQ(withSetting("deny = 3\n", "unlock_time", "60", SettingsSyntax::Equals), "deny = 3\nunlock_time = 60\n");
    EXPECT_EQ(settingValue("# minlen = 9\nminlen=12\n", "minlen", SettingsSyntax::Equals), "12");
    EXPECT_EQ(settingValue("even_deny_root\n", "even_deny_root", SettingsSyntax::Equals), "");
    EXPECT_FALSE(settingValue("", "deny", SettingsSyntax::Equals).has_value());
}

TEST(AccountFilesTest, HostileNamesAreRefused)
{
    for (const char* name :
        { "", "a:b", "a,b", "a/b", "-rf", "..", ".", "tab\there", "new\nline", "abcdefghijklmnopqrstuvwxyz0123456" })
        EXPECT_EQ(checkAccountName(name).code(), kBadUsername) << name;
    for (const char* name : { "ann", "a.b", "machine$", "Jürgen", "abcdefghijklmnopqrstuvwxyz012345" })
        EXPECT_TRUE(checkAccountName(name)) << name;
}

} // namespace account_files_test
