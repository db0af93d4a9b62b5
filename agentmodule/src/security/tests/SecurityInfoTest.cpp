/*
 * Tests the text form of security descriptors and the SID name cache behind it. Most cases build a
 * descriptor from literal SIDs and access masks, parse it together with a SidNameCache and compare
 * the one-line result; one reads the descriptor of a real file instead. The cache tests put a
 * counting lambda in place of the account lookup, so they see when the cache asks and when it
 * answers by itself. The last test checks the word and letter helpers directly.
 */
#include "agentmodule/src/security/SecurityInfo.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/security/FileSecurity.h"
#include "testing/TempFolder.h"

namespace security_info_test {

using namespace tw::quenra::security;
using namespace tw::secdesc;

// Dereferences the parse result unchecked, so the text must be a well-formed SID.
Sid sid(const char* text)
{
    return *Sid::fromString(text);
}

// Encodes the descriptor before parsing, so the rows also cover reading the encoded form. The
// tests below that call parse with a pointer skip that step. Each call has a new cache, so no row
// depends on the names another one looked up.
std::string textOf(const SecurityDescriptor& descriptor)
{
    SidNameCache names;
    SecurityInfo info;
    info.parse(*descriptor.encode(), names);
    return info.format();
}

SecurityDescriptor ownedBy(const char* owner, Acl dacl)
{
    SecurityDescriptor descriptor;
    descriptor.owner = sid(owner);
    descriptor.dacl = std::move(dacl);
    return descriptor;
}

TEST(SecurityInfoTest, DescriptorsGiveTheirText)
{
    struct Row {
        const char* what;
        SecurityDescriptor descriptor;
        const char* text;
    };
    const char* admins = "S-1-5-32-544";
    // Masks 0x1F03FF and 0x1F01FF differ only in bit 0x200, yet the first reads "All" and the
    // second as its six letters. Entry type 9 has no word, which leaves a bare "=" before its
    // account. An account without a name drops out: the entry keeps just its rights, and an owner
    // loses its whole "Owner=" part.
    const Row rows[] = {
        { "allow and deny",
            ownedBy(admins,
                { Ace { kAccessAllowed, 0, 0x1F03FF, sid("S-1-1-0") },
                    Ace { kAccessDenied, 0, 0x1200A9, sid("S-1-5-32-546") } }),
            "Owner=Administrators, Allow=(Everyone, All), Deny=(Guests, RX)" },
        { "inheritance flags",
            ownedBy(
                admins, { Ace { kAccessAllowed, kObjectInherit | kContainerInherit, 0x1200A9, sid("S-1-5-32-545") } }),
            "Owner=Administrators, Allow=Object_inherit+Container_inherit+Valid_inherit=(Users, RX)" },
        { "six letters, not All", ownedBy(admins, { Ace { kAccessAllowed, 0, 0x1F01FF, sid("S-1-5-18") } }),
            "Owner=Administrators, Allow=(SYSTEM, RWXDPO)" },
        { "inherited only", ownedBy(admins, { Ace { kAccessAllowed, kInherited, 0x120089, sid("S-1-5-18") } }),
            "Owner=Administrators, Allow=Valid_inherit=(SYSTEM, R)" },
        { "unmapped account", ownedBy(admins, { Ace { kAccessAllowed, 0, 0x1200A9, sid("S-1-5-21-1-2-3-1001") } }),
            "Owner=Administrators, Allow=(RX)" },
        { "single rights",
            ownedBy(admins,
                { Ace { kAccessDenied, 0, 0x10000 | 0x80000, sid("S-1-1-0") }, Ace { 9, 0, 0x40000, sid("S-1-1-0") } }),
            "Owner=Administrators, Deny=(Everyone, DO), =(Everyone, P)" },
        { "no owner name", ownedBy("S-1-5-21-1-2-3-1001", { Ace { kAccessAllowed, 0, 0x120116, sid("S-1-1-0") } }),
            "Allow=(Everyone, W)" },
        { "empty list", ownedBy(admins, {}), "Owner=Administrators" },
    };
    // The row's label is printed on a mismatch, as all rows share this one line.
    for (const Row& row : rows)
        EXPECT_EQ(textOf(row.descriptor), row.text) << row.what;
}

TEST(SecurityInfoTest, NullListsAndNullDescriptorsGiveLittleOrNothing)
{
    // The present bit without a list makes a null DACL. Windows lets everyone in under a null DACL
    // and nobody under an empty one, but the text is the same as in the "empty list" row above.
    SecurityDescriptor nullList;
    nullList.control = kSeDaclPresent;
    nullList.owner = sid("S-1-5-32-544");
    EXPECT_EQ(textOf(nullList), "Owner=Administrators");

    SidNameCache names;
    SecurityInfo info;
    // The cast picks the overload that takes a descriptor pointer.
    info.parse(static_cast<const SecurityDescriptor*>(nullptr), names);
    EXPECT_FALSE(info.valid());
    EXPECT_EQ(info.format(), "");
    // The length is passed because the second byte is zero: a view made from the literal alone
    // would end after one byte. Four bytes are also fewer than the 20 of a descriptor header, so
    // parsing has to fail.
    info.parse(std::string_view("\x01\x00\x04\x80", 4), names);
    EXPECT_FALSE(info.valid());
    EXPECT_EQ(info.format(), "");
}

TEST(SecurityInfoTest, SystemListEntriesFollowTheDiscretionaryOnes)
{
    SecurityDescriptor descriptor = ownedBy("S-1-5-32-544", { Ace { kAccessAllowed, 0, 0x1F03FF, sid("S-1-5-18") } });
    descriptor.group = sid("S-1-5-18");
    // 0xC0 is 0x40 (success) and 0x80 (fail) together and gives "Success+Fail"; 0x40 alone gives
    // "Success".
    descriptor.sacl = Acl { Ace { kSystemAudit, 0xC0, 0x10000, sid("S-1-1-0") },
        Ace { kSystemAlarm, 0x40, 0x120089, sid("S-1-1-0") } };
    SidNameCache names;
    SecurityInfo info;
    info.parse(&descriptor, names);
    EXPECT_TRUE(info.valid());
    EXPECT_EQ(info.group().name, "SYSTEM");
    EXPECT_EQ(info.group().domain, "NT AUTHORITY");
    EXPECT_EQ(info.owner().type, "Alias");
    EXPECT_EQ(info.format(),
        "Owner=Administrators, Allow=(SYSTEM, All), Audit=Success+Fail=(Everyone, D), Alarm=Success=(Everyone, R)");
    // Clearing drops the entries as well as the text, so one object can be used for several
    // descriptors.
    info.clear();
    EXPECT_EQ(info.format(), "");
    EXPECT_TRUE(info.entries().empty());
}

TEST(SecurityInfoTest, FilesGiveTheirOwnerAndPermissions)
{
    tw::testsupport::TempFolder folder("tw-securityinfo");
    folder.write("file", "x");
    // Sets the mode outright, since the umask shapes the mode of a new file. 0640 gives others
    // nothing, so the expected text has no entry for them.
    ASSERT_EQ(chmod(folder.file("file").c_str(), 0640), 0);
    const auto descriptor = fileSecurityDescriptor(folder.file("file"));
    ASSERT_TRUE(descriptor);
    struct stat status { };
    ASSERT_EQ(stat(folder.file("file").c_str(), &status), 0);
    // The names come from the file itself, because a new file may take its group from the folder
    // and not from the process. Both ids need an entry in the user and group databases.
    const std::string user = getpwuid(status.st_uid)->pw_name;
    const std::string group = getgrgid(status.st_gid)->gr_name;
    EXPECT_EQ(textOf(*descriptor), "Owner=" + user + ", Allow=(" + user + ", RWDPO), Allow=(" + group + ", R)");
}

// The cache has one slot. Everyone is asked for and then repeated from the cache (1), SYSTEM takes
// its place (2), and Everyone has to be asked for again (3).
TEST(SecurityInfoTest, TheLastSidIsAskedOnce)
{
    int asked = 0;
    SidNameCache names([&asked](const Sid& which) {
        ++asked;
        return lookupSid(which);
    });
    EXPECT_EQ(names.lookup(sid("S-1-1-0"))->name, "Everyone");
    EXPECT_EQ(names.lookup(sid("S-1-1-0"))->name, "Everyone");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(names.lookup(sid("S-1-5-18"))->name, "SYSTEM");
    EXPECT_EQ(names.lookup(sid("S-1-1-0"))->type, "WellKnownGroup");
    EXPECT_EQ(asked, 3);
}

TEST(SecurityInfoTest, LookupFailuresOtherThanUnmappedFail)
{
    int asked = 0;
    // The return type is spelled out because the body returns a Status, which must become a
    // Result.
    SidNameCache names([&asked](const Sid&) -> tw::Result<Account> {
        ++asked;
        return tw::Status::error("denied", 5);
    });
    EXPECT_FALSE(names.lookup(sid("S-1-5-21-9")));
    EXPECT_FALSE(names.lookup(sid("S-1-5-21-9")));
    // Two calls with the same SID reach the lookup twice: a failure is not kept.
    EXPECT_EQ(asked, 2);
    // The same error 5 is accepted for a logon SID, which gives empty texts instead of no result.
    const auto logon = names.lookup(sid("S-1-5-5-0-12345"));
    ASSERT_TRUE(logon);
    EXPECT_EQ(logon->name, "");
    EXPECT_EQ(logon->type, "");
}

TEST(SecurityInfoTest, WordsAndLetters)
{
    EXPECT_EQ(sidNameUseText(1), "User");
    EXPECT_EQ(sidNameUseText(5), "WellKnownGroup");
    EXPECT_EQ(sidNameUseText(7), "Invalid");
    EXPECT_EQ(sidNameUseText(0), "Unknown");
    EXPECT_EQ(sidNameUseText(8), "Unknown");
    EXPECT_EQ(aceFlagsText(0x1F), "Object_inherit+Container_inherit+No_propagate_inherit+Inherit_only+Valid_inherit");
    // Bit 0x20 has no word and is passed over without a trace.
    EXPECT_EQ(aceFlagsText(0x20), "");
    EXPECT_EQ(aceFlagsText(0x80), "Fail");
    EXPECT_TRUE(decodeAccessMask(0xFFFFFFFF).all);
    EXPECT_EQ(accessLettersText(decodeAccessMask(0xFFFFFFFF)), "All");
    // 0x120088 is the read mask 0x120089 without bit 1, and a part of a right earns no letter.
    EXPECT_EQ(accessLettersText(decodeAccessMask(0x120088)), "");
    // 0x1201BF joins 0x1200A9 (RX) and 0x120116 (W) from the rows of the first test.
    EXPECT_EQ(accessLettersText(decodeAccessMask(0x1201BF)), "RWX");
}

} // namespace security_info_test
