/*
 * Checks the parsers of passwd, shadow and group lines, the reading and changing of settings text,
 * and the rule for account names. Most inputs are short literal texts; one test also writes files
 * to a temporary folder and compares the parsed names with those the C library reads from the same
 * files. The size checks are ASSERTs because the lines after them index into the result.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <shadow.h>

#include <cstdio>

#include "platform/accounts/AccountErrors.h"
#include "platform/accounts/AccountFiles.h"
#include "testing/TempFolder.h"

namespace account_files_test {

using namespace tw::accounts;

// Lines with too few fields ("bad line", "short:x") are dropped without costing their neighbours.
TEST(AccountFilesTest, PasswdShadowAndGroupLinesParse)
{
    const auto users
        = parsePasswd("root:x:0:0:root:/root:/bin/sh\nbad line\nann:x:1000:100:Ann Lee,Room 1,,:/home/ann:/bin/sh\n");
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[1].name, "ann");
    EXPECT_EQ(users[1].uid, 1000U);
    // The full name is the part of the field before its first comma.
    EXPECT_EQ(fullNameOf(users[1].gecos), "Ann Lee");

    const auto shadow = parseShadow("ann:!$6$x:0::30:::21915:\nshort:x\n");
    ASSERT_EQ(shadow.size(), 1U);
    // A last change of 0 is a value of its own, while the empty minimum after it is no value: the
    // two must not be confused.
    EXPECT_EQ(shadow[0].lastChange, 0);
    EXPECT_FALSE(shadow[0].minimum.has_value());
    EXPECT_EQ(shadow[0].maximum, 30);
    EXPECT_EQ(shadow[0].expire, 21915);

    const auto groups = parseGroup("sudo:x:27:ann,bob\nusers:x:100:\n");
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].members, (std::vector<std::string> { "ann", "bob" }));
    // An empty member list gives no members, not one member with an empty name.
    EXPECT_TRUE(groups[1].members.empty());
}

// The names the C library reads from the account file `path` with `next`
// (fgetpwent, fgetspent or fgetgrent).
template <typename Next, typename Name>
std::vector<std::string> libraryNames(const std::string& path, Next next, Name name)
{
    // A file that cannot be opened gives no names, so the comparison with the parsed names fails
    // instead of the test crashing.
    std::vector<std::string> names;
    FILE* stream = std::fopen(path.c_str(), "re");
    if (stream == nullptr)
        return names;
    // The library may reuse the entry's storage at its next call, so each name is copied into a
    // string before then.
    while (const auto* entry = next(stream))
        names.emplace_back(name(*entry));
    std::fclose(stream);
    return names;
}

template <typename Entry> std::vector<std::string> namesOf(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// A line put out of use with "#" is no account, and blanks before an entry
// are not part of its name, as the C library (and so every login) reads the
// files: before, "#old" was listed as an administrator of uid 0, and the
// shadow line of an indented "bob" was not his, so his lock went unseen.
TEST(AccountFilesTest, CommentsAndIndentsAreReadAsTheSystemReadsThem)
{
    const tw::testsupport::TempFolder folder("tw-accounts");
    folder.write("passwd",
        "#old:x:0:0:old:/root:/bin/sh\n  bob:x:1001:100::/home/bob:/bin/sh\n\t# cc:x:5:5::/:/bin/sh\n\n"
        "ann:x:1000:100::/home/ann:/bin/sh\n");
    folder.write("shadow", "#old:$6$x:1:0:99999:7:::\n  bob:!$6$y:1::::::\nann:x:1::::::\n");
    folder.write("group", "#old:x:0:\n  staff:x:50:ann\n#sudo:x:27:bob\nsudo:x:27:ann\n");

    const auto users = parsePasswd(folder.read("passwd"));
    // The library's own reading is the measure here; the fixed values below also catch the case
    // where both lists are empty.
    EXPECT_EQ(namesOf(users),
        libraryNames(folder.file("passwd"), fgetpwent, [](const passwd& entry) { return entry.pw_name; }));
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[0].name, "bob");
    EXPECT_EQ(users[0].uid, 1001U);

    const auto shadow = parseShadow(folder.read("shadow"));
    EXPECT_EQ(namesOf(shadow),
        libraryNames(folder.file("shadow"), fgetspent, [](const spwd& entry) { return entry.sp_namp; }));
    ASSERT_FALSE(shadow.empty());
    // The hash of the indented entry keeps its leading "!", the mark of a locked password.
    EXPECT_EQ(shadow[0].hash, "!$6$y");

    const auto groups = parseGroup(folder.read("group"));
    EXPECT_EQ(namesOf(groups),
        libraryNames(folder.file("group"), fgetgrent, [](const group& entry) { return entry.gr_name; }));
    ASSERT_EQ(groups.size(), 2U);
    // The members come from the live "sudo" line; "bob" stands only on the one behind "#".
    EXPECT_EQ(groups[1].members, (std::vector<std::string> { "ann" }));
}

TEST(AccountFilesTest, SettingsChangeOnlyTheKeysNamed)
{
    const std::string defs = "# PASS_MAX_DAYS 1\nPASS_MAX_DAYS\t99999\nUMASK 022\nPASS_MAX_DAYS 5\n";
    // The commented line does not count, and of the two live ones the last wins: 5, not 99999.
    EXPECT_EQ(settingValue(defs, "PASS_MAX_DAYS", SettingsSyntax::Blank), "5");
    // The first live line takes the new value and the later one goes. Were "PASS_MAX_DAYS 5" left
    // in, it would still win over the 30.
    EXPECT_EQ(withSetting(defs, "PASS_MAX_DAYS", "30", SettingsSyntax::Blank),
        "# PASS_MAX_DAYS 1\nPASS_MAX_DAYS\t30\nUMASK 022\n");
    // A key not yet in the text is added at its end, in the form of the chosen syntax.
    EXPECT_EQ(withSetting("deny = 3\n", "unlock_time", "60", SettingsSyntax::Equals), "deny = 3\nunlock_time = 60\n");
    EXPECT_EQ(settingValue("# minlen = 9\nminlen=12\n", "minlen", SettingsSyntax::Equals), "12");
    // A key that stands without a value reads as empty text, which differs from a key that is
    // absent.
    EXPECT_EQ(settingValue("even_deny_root\n", "even_deny_root", SettingsSyntax::Equals), "");
    EXPECT_FALSE(settingValue("", "deny", SettingsSyntax::Equals).has_value());
}

// The longest names mark the limit: 26 letters and 6 digits, 32 bytes, pass, and one digit more is
// refused. ":" parts the fields of an account line and "," the members of a group, and a leading
// "-" could be read by a tool as an option.
TEST(AccountFilesTest, HostileNamesAreRefused)
{
    for (const char* name :
        { "", "a:b", "a,b", "a/b", "-rf", "..", ".", "tab\there", "new\nline", "abcdefghijklmnopqrstuvwxyz0123456" })
        EXPECT_EQ(checkAccountName(name).code(), kBadUsername) << name;
    for (const char* name : { "ann", "a.b", "machine$", "Jürgen", "abcdefghijklmnopqrstuvwxyz012345" })
        EXPECT_TRUE(checkAccountName(name)) << name;
}

} // namespace account_files_test
