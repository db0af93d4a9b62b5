/*
 * Checks the conversion between POSIX ownership, permissions and ACLs and Windows-style security
 * descriptors, in both directions. The first tests pass ACL text through aclOf and compare the
 * resulting entries, without touching files. Later ones create temporary files and folders, read
 * descriptors with fileSecurityDescriptor, write them with setFileSecurity and read them back to
 * see what changed. Tests that set ACLs on folders skip when the file system answers ENOTSUP. The
 * last test does its checks under another account when run as root, and otherwise in the caller's
 * own.
 */
#include "platform/security/FileSecurity.h"

#include <acl/libacl.h>
#include <cerrno>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <ios>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/security/AccessMask.h"
#include "platform/security/Accounts.h"
#include "testing/AccountSwitch.h"
#include "testing/TempFolder.h"

namespace file_security_test {

using namespace tw::secdesc;

constexpr std::uint32_t kR = kFileRead;
constexpr std::uint32_t kW = kFileWrite;
constexpr std::uint32_t kX = kFileExecute;
// Rights the owner's entry carries whatever its rwx bits say, since a POSIX owner can change the
// mode even of a file it cannot read. In an entry for anyone else they have no POSIX form.
constexpr std::uint32_t kOwnerExtras = kWriteDac | kWriteOwner | kDelete;

// Converts the ACL texts with fixed ids (uid 1000, gid 100) and returns the access list. The
// parsed ACLs are freed before the result is examined, so the descriptor must not point into them.
// A missing list comes back as an empty one, which the callers' size assertions catch.
Acl aclOf(const char* access, const char* defaults = nullptr)
{
    acl_t accessAcl = acl_from_text(access);
    acl_t defaultAcl = defaults ? acl_from_text(defaults) : nullptr;
    EXPECT_NE(accessAcl, nullptr) << access;
    const SecurityDescriptor descriptor = descriptorFromAcls(1000, 100, accessAcl, defaultAcl);
    acl_free(accessAcl);
    if (defaultAcl)
        acl_free(defaultAcl);
    EXPECT_EQ(descriptor.owner, userSid(1000));
    EXPECT_EQ(descriptor.group, groupSid(100));
    return descriptor.dacl.value_or(Acl {});
}

TEST(FileSecurityTest, PermissionMasksFollowTheTable)
{
    EXPECT_EQ(posixPermissionMask(true, false, false, false), 0x00120089U);
    EXPECT_EQ(posixPermissionMask(false, true, false, false), 0x00120116U);
    EXPECT_EQ(posixPermissionMask(false, false, true, false), 0x001200A0U);
    // The masks are ORed: 0x89 | 0x116 | 0xA0 gives 0x1BF in the low bits, and the shared 0x120000
    // with the owner's 0xD0000 gives 0x1F0000.
    EXPECT_EQ(posixPermissionMask(true, true, true, true), 0x001F01BFU);
    EXPECT_EQ(posixPermissionMask(false, false, false, true), 0x000D0000U);
}

TEST(FileSecurityTest, AccessAclEntriesBecomeAllowEntries)
{
    const Acl acl = aclOf("u::rw-,g::r--,o::r--");
    ASSERT_EQ(acl.size(), 3U);
    EXPECT_EQ(acl[0], (Ace { kAccessAllowed, 0, kR | kW | kOwnerExtras, userSid(1000) }));
    EXPECT_EQ(acl[1], (Ace { kAccessAllowed, 0, kR, groupSid(100) }));
    EXPECT_EQ(acl[2], (Ace { kAccessAllowed, 0, kR, everyoneSid() }));
}

TEST(FileSecurityTest, TheMaskLimitsNamedEntriesAndTheGroup)
{
    // The mask r-- is ANDed with the named entries and the owning group, so rwx, rw- and r-x each
    // shrink to r. The owner is outside the mask and keeps rwx. Six text entries give four: the
    // mask has no entry of its own, and others, left without rights, is dropped.
    const Acl acl = aclOf("u::rwx,u:2000:rwx,g::rw-,g:300:r-x,m::r--,o::---");
    ASSERT_EQ(acl.size(), 4U);
    EXPECT_EQ(acl[0].mask, kR | kW | kX | kOwnerExtras);
    EXPECT_EQ(acl[1], (Ace { kAccessAllowed, 0, kR, userSid(2000) }));
    EXPECT_EQ(acl[2], (Ace { kAccessAllowed, 0, kR, groupSid(100) }));
    EXPECT_EQ(acl[3], (Ace { kAccessAllowed, 0, kR, groupSid(300) }));
}

TEST(FileSecurityTest, OwnerWithoutPermissionsKeepsItsOwnerRights)
{
    // Group and others are left out because they grant nothing, but the owner's entry stays for
    // its extra rights.
    const Acl acl = aclOf("u::---,g::---,o::---");
    ASSERT_EQ(acl.size(), 1U);
    EXPECT_EQ(acl[0].mask, kOwnerExtras);
}

TEST(FileSecurityTest, DefaultAclBecomesInheritOnlyEntries)
{
    // The access ACL yields two entries, as its others part is empty, so the default entries start
    // at index 2. They name the creator SIDs because a child's owner and group are not known until
    // it is created.
    const Acl acl = aclOf("u::rwx,g::r-x,o::---", "u::rwx,g::r-x,o::r--");
    ASSERT_EQ(acl.size(), 5U);
    constexpr std::uint8_t kFlags = kObjectInherit | kContainerInherit | kInheritOnly;
    EXPECT_EQ(acl[2], (Ace { kAccessAllowed, kFlags, kR | kW | kX | kOwnerExtras, creatorOwnerSid() }));
    EXPECT_EQ(acl[3], (Ace { kAccessAllowed, kFlags, kR | kX, creatorGroupSid() }));
    EXPECT_EQ(acl[4], (Ace { kAccessAllowed, kFlags, kR, everyoneSid() }));
}

TEST(FileSecurityTest, FilesGiveTheirOwnerGroupAndMode)
{
    tw::testsupport::TempFolder folder("tw-filesecurity");
    folder.write("file", "x");
    // The explicit mode keeps the umask out of the result. 0640 leaves others nothing, hence two
    // entries.
    ASSERT_EQ(chmod(folder.file("file").c_str(), 0640), 0);
    const auto descriptor = fileSecurityDescriptor(folder.file("file"));
    ASSERT_TRUE(descriptor) << descriptor.status().message();
    EXPECT_EQ(descriptor->owner, userSid(geteuid()));
    ASSERT_TRUE(descriptor->dacl);
    ASSERT_EQ(descriptor->dacl->size(), 2U);
    EXPECT_EQ((*descriptor->dacl)[0].mask, kR | kW | kOwnerExtras);
    EXPECT_EQ((*descriptor->dacl)[1].mask, kR);
    EXPECT_TRUE(SecurityDescriptor::decode(*descriptor->encode()));
}

TEST(FileSecurityTest, FoldersGiveTheirExtendedAndDefaultAcls)
{
    tw::testsupport::TempFolder folder("tw-filesecurity");
    const std::string path = folder.makeFolder("shared");
    acl_t access = acl_from_text("u::rwx,u:4321:r-x,g::r-x,m::r-x,o::---");
    acl_t defaults = acl_from_text("u::rwx,g::r--,o::---");
    ASSERT_NE(access, nullptr);
    ASSERT_NE(defaults, nullptr);
    // The second call runs only if the first succeeded, so on failure errno belongs to the call
    // that failed. It is saved before acl_free can overwrite it.
    const bool set = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, access) == 0
        && acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, defaults) == 0;
    const int error = errno;
    acl_free(access);
    acl_free(defaults);
    if (!set && error == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system has no ACLs";
    ASSERT_TRUE(set) << error;

    const auto descriptor = fileSecurityDescriptor(path);
    ASSERT_TRUE(descriptor) << descriptor.status().message();
    constexpr std::uint8_t kFlags = kObjectInherit | kContainerInherit | kInheritOnly;
    // The group comes from the descriptor because a new folder may take its group from its parent.
    // The mask r-x removes nothing here and both others parts are empty, so three access and two
    // default entries remain.
    const Acl expected {
        Ace { kAccessAllowed, 0, kR | kW | kX | kOwnerExtras, userSid(geteuid()) },
        Ace { kAccessAllowed, 0, kR | kX, userSid(4321) },
        Ace { kAccessAllowed, 0, kR | kX, *descriptor->group },
        Ace { kAccessAllowed, kFlags, kR | kW | kX | kOwnerExtras, creatorOwnerSid() },
        Ace { kAccessAllowed, kFlags, kR, creatorGroupSid() },
    };
    EXPECT_EQ(descriptor->dacl, expected);
}

TEST(FileSecurityTest, MissingFilesFailWithTheWindowsCode)
{
    tw::testsupport::TempFolder folder("tw-filesecurity");
    EXPECT_EQ(fileSecurityDescriptor(folder.file("missing")).status().code(), 2);
}

TEST(FileSecurityTest, MasksGiveBackThePermissionsOfTheTable)
{
    struct Case {
        std::uint32_t mask;
        bool owner;
        // Empty when the mask has no POSIX form. That differs from a PosixPermissions with no bit
        // set: mask 0 is a valid entry that grants nothing.
        std::optional<PosixPermissions> expected;
    };
    const Case cases[] = {
        { 0, false, PosixPermissions {} }, { kR, false, PosixPermissions { true, false, false } },
        { kW | kX, false, PosixPermissions { false, true, true } },
        { kR | kW | kX | kOwnerExtras, true, PosixPermissions { true, true, true } },
        { kR, true, PosixPermissions { true, false, false } }, { kOwnerExtras, true, PosixPermissions {} },
        { kR | kOwnerExtras, false, std::nullopt }, // the owner's rights on another entry
        { 0x00000001, false, std::nullopt }, // part of the read right
        { kR | 0x10000000, false, std::nullopt }, // a generic right
    };
    for (const Case& item : cases) {
        const auto permissions = posixPermissionsOf(item.mask, item.owner);
        // Has to stop the test on a mismatch, because the checks below dereference both optionals.
        ASSERT_EQ(permissions.has_value(), item.expected.has_value()) << std::hex << item.mask;
        if (permissions) {
            EXPECT_EQ(permissions->read, item.expected->read) << std::hex << item.mask;
            EXPECT_EQ(permissions->write, item.expected->write) << std::hex << item.mask;
            EXPECT_EQ(permissions->execute, item.expected->execute) << std::hex << item.mask;
        }
    }
}

// A folder with the given ACLs; false when the file system keeps no ACLs.
bool folderWithAcls(const std::string& path, const char* access, const char* defaults)
{
    acl_t accessAcl = acl_from_text(access);
    acl_t defaultAcl = defaults ? acl_from_text(defaults) : nullptr;
    EXPECT_NE(accessAcl, nullptr) << access;
    bool set = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, accessAcl) == 0;
    if (set && defaultAcl)
        set = acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, defaultAcl) == 0;
    const int error = errno;
    acl_free(accessAcl);
    if (defaultAcl)
        acl_free(defaultAcl);
    // ENOTSUP is not recorded as a failure, since the callers skip the test on false.
    EXPECT_TRUE(set || error == ENOTSUP) << access << ": " << error;
    return set;
}

} // namespace file_security_test

namespace tw::secdesc {
// Failures show the descriptor's bytes.
void PrintTo(const SecurityDescriptor& descriptor, std::ostream* out)
{
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the descriptor's
    // namespace. The cast through unsigned char stops a byte like 0xE8 from printing as ffffffe8.
    // A descriptor that cannot be encoded prints nothing.
    for (const char byte : descriptor.encode().value_or(std::string()))
        *out << std::hex << static_cast<int>(static_cast<unsigned char>(byte)) << ' ';
}
} // namespace tw::secdesc

namespace file_security_test {

SecurityDescriptor descriptorOf(const std::string& path)
{
    const auto descriptor = fileSecurityDescriptor(path);
    EXPECT_TRUE(descriptor) << descriptor.status().message();
    return descriptor ? *descriptor : SecurityDescriptor {};
}

// Copies security from one folder to another by way of its descriptor. The effective rights must
// survive, not the ACL text: u:2000:rwx under m::r-- reads as r, and the target may store it
// differently if it reads back the same.
TEST(FileSecurityTest, WrittenDescriptorsReadBackTheSame)
{
    struct Case {
        const char* access;
        const char* defaults;
    };
    const Case cases[] = {
        { "u::rwx,g::---,o::---", nullptr },
        { "u::rw-,g::r--,o::r--", nullptr },
        { "u::---,g::-w-,o::--x", nullptr },
        { "u::rwx,u:4321:r-x,g::r-x,m::r-x,o::---", "u::rwx,g::r--,o::---" },
        { "u::rwx,u:2000:rwx,g::rw-,g:300:r-x,m::r--,o::---", "u::rwx,u:2000:r--,g::---,m::r--,o::r--" },
    };
    for (const Case& item : cases) {
        tw::testsupport::TempFolder folder("tw-filesecurity");
        const std::string source = folder.makeFolder("source");
        const std::string target = folder.makeFolder("target");
        if (!folderWithAcls(source, item.access, item.defaults))
            GTEST_SKIP() << "the temporary folder's file system has no ACLs";
        const SecurityDescriptor written = descriptorOf(source);
        // 0xF selects the owner (1), group (2), access list (4) and audit list (8).
        const tw::Status status = setFileSecurity(target, written, 0xF);
        ASSERT_TRUE(status) << item.access << ": " << status.message();
        EXPECT_EQ(descriptorOf(target), written) << item.access;
    }
}

TEST(FileSecurityTest, OnlyTheNamedPartsAreWritten)
{
    tw::testsupport::TempFolder folder("tw-filesecurity");
    const std::string path = folder.makeFolder("key");
    const SecurityDescriptor before = descriptorOf(path);
    SecurityDescriptor changed = before;
    changed.owner = everyoneSid(); // not written, so not refused
    // Picks a group the folder does not have yet, so that an unwanted write would show.
    changed.group = groupSid(before.group == groupSid(4321) ? 4322 : 4321);
    changed.dacl = Acl { before.dacl->front(), Ace { kAccessAllowed, 0, kR | kX, everyoneSid() } };

    ASSERT_TRUE(setFileSecurity(path, changed, kDaclInformation));
    SecurityDescriptor expected = before;
    expected.dacl = changed.dacl;
    EXPECT_EQ(descriptorOf(path), expected);

    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives a folder to any group";
    ASSERT_TRUE(setFileSecurity(path, changed, kGroupInformation));
    // The list written above has no entry for the owning group, so it stays the same when the
    // group changes.
    expected.group = changed.group;
    EXPECT_EQ(descriptorOf(path), expected);
}

// Each case alters a copy of the folder's security, names the parts to write in information, and
// expects a refusal that leaves the folder as it was. The codes are 1307 for an unusable owner,
// 1308 for a group and 1336 for a list.
TEST(FileSecurityTest, WhatHasNoPosixFormIsRefusedAndNothingChanges)
{
    constexpr std::uint8_t kInheritable = kObjectInherit | kContainerInherit | kInheritOnly;
    const Sid system = *Sid::fromString("S-1-5-18");
    struct Case {
        const char* what;
        std::uint32_t information;
        std::function<void(SecurityDescriptor&)> change;
        std::uint32_t code;
    };
    const Case cases[] = {
        { "owner without a uid", 0x1, [](SecurityDescriptor& d) { d.owner = everyoneSid(); }, 1307 },
        { "no owner", 0x1, [](SecurityDescriptor& d) { d.owner.reset(); }, 1307 },
        { "group without a gid", 0x2, [](SecurityDescriptor& d) { d.group = userSid(0); }, 1308 },
        // chown reads an id of all bits set as "keep the one it has".
        { "owner 4294967295", 0x1, [](SecurityDescriptor& d) { d.owner = userSid(uid_t(-1)); }, 1307 },
        { "group 4294967295", 0x2, [](SecurityDescriptor& d) { d.group = groupSid(gid_t(-1)); }, 1308 },
        { "an entry of user 4294967295", 0x4,
            [](SecurityDescriptor& d) {
                // All bits set is libacl's ACL_UNDEFINED_ID, so it cannot name a user in an entry.
                d.dacl->push_back(Ace { kAccessAllowed, 0, kR, userSid(uid_t(-1)) });
            },
            1336 },
        { "a deny entry", 0x4,
            [](SecurityDescriptor& d) {
                d.dacl->push_back(Ace { kAccessDenied, 0, kR, everyoneSid() });
            },
            1336 },
        { "a SID without an id", 0x4,
            [&](SecurityDescriptor& d) {
                d.dacl->push_back(Ace { kAccessAllowed, 0, kR, system });
            },
            1336 },
        { "part of a right", 0x4,
            [](SecurityDescriptor& d) {
                d.dacl->push_back(Ace { kAccessAllowed, 0, 1, everyoneSid() });
            },
            1336 },
        { "owner rights for another", 0x4,
            [](SecurityDescriptor& d) {
                d.dacl->push_back(Ace { kAccessAllowed, 0, kR | kOwnerExtras, everyoneSid() });
            },
            1336 },
        { "inherited flag", 0x4,
            [](SecurityDescriptor& d) {
                d.dacl->push_back(Ace { kAccessAllowed, kInherited, kR, everyoneSid() });
            },
            1336 },
        { "inheritable but not inherit-only", 0x4,
            [](SecurityDescriptor& d) {
                // Such an entry would act on the folder and on its children, while a POSIX entry
                // belongs to either the access or the default ACL.
                d.dacl->push_back(Ace { kAccessAllowed, kObjectInherit, kR, everyoneSid() });
            },
            1336 },
        { "a null list", 0x4, [](SecurityDescriptor& d) { d.dacl.reset(); }, 1336 },
        { "an audit list", 0x8,
            [](SecurityDescriptor& d) {
                d.sacl = Acl { Ace { kSystemAudit, 0x40, kR, everyoneSid() } };
            },
            1336 },
        { "a good list with a bad owner", 0xF,
            [](SecurityDescriptor& d) {
                // Both parts are requested here. The bad owner must be found before the list is
                // stored, or the folder would be left half changed.
                d.owner = everyoneSid();
                d.dacl->push_back(Ace { kAccessAllowed, kInheritable, kR, everyoneSid() });
            },
            1307 },
    };
    tw::testsupport::TempFolder folder("tw-filesecurity");
    const std::string path = folder.makeFolder("key");
    const SecurityDescriptor before = descriptorOf(path);
    // One folder can serve every case because each must leave it unchanged, which the second check
    // confirms before the next case starts.
    for (const Case& item : cases) {
        SecurityDescriptor changed = before;
        item.change(changed);
        EXPECT_EQ(setFileSecurity(path, changed, item.information).code(), static_cast<int>(item.code)) << item.what;
        EXPECT_EQ(descriptorOf(path), before) << item.what;
    }

    folder.write("file", "x");
    SecurityDescriptor inheritable = descriptorOf(folder.file("file"));
    // Default ACLs exist only on folders, so an inheritable entry cannot be stored on a file.
    inheritable.dacl->push_back(Ace { kAccessAllowed, kInheritable, kR, everyoneSid() });
    EXPECT_EQ(setFileSecurity(folder.file("file"), inheritable, kDaclInformation).code(), 1336);
}

// Run as another user: the key below a folder that is not its own cannot be
// read (nor through a group of root's that the switch kept), and a folder it
// does not own cannot be given new security.
void checkForeignFolder(const std::string& parent, const std::string& key)
{
    // The results become bits of the exit status, which is what the test checks: 1 if the read was
    // not refused, 2 for the list, 4 for the owner. 0 means that all three gave code 5, access
    // denied.
    const bool readRefused = fileSecurityDescriptor(key).status().code() == 5;
    SecurityDescriptor security = descriptorOf(parent);
    // Writes back what was just read, so an unexpected success would not alter the list.
    const bool daclRefused = setFileSecurity(parent, security, kDaclInformation).code() == 5;
    security.owner = userSid(getuid());
    const bool ownerRefused = setFileSecurity(parent, security, kOwnerInformation).code() == 5;
    // _exit runs no destructors, so the child leaves the temporary folder to the parent process,
    // which still uses it.
    _exit((readRefused ? 0 : 1) | (daclRefused ? 0 : 2) | (ownerRefused ? 0 : 4));
}

TEST(FileSecurityTest, ForeignFoldersRefuseAccess)
{
    tw::testsupport::TempFolder folder("tw-filesecurity");
    const std::string parent = folder.makeFolder("root");
    const std::string key = folder.makeFolder("root/key");
    // The other account must be able to pass through the top folder, or it could not reach the
    // parent folder at all.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(parent.c_str(), 0700), 0);
    if (geteuid() != 0) {
        // The caller's own folder cannot be given to another user; its ACL stays.
        const SecurityDescriptor before = descriptorOf(parent);
        SecurityDescriptor security = before;
        security.owner = userSid(0);
        security.dacl->push_back(Ace { kAccessAllowed, 0, kR, everyoneSid() });
        EXPECT_EQ(setFileSecurity(parent, security, kOwnerInformation | kDaclInformation).code(), 5);
        EXPECT_EQ(descriptorOf(parent), before);
        return;
    }
    // Also a folder that root's group may enter: the account is no member.
    for (const mode_t mode : { 0700, 0750 }) {
        SCOPED_TRACE(::testing::Message() << "folder mode 0" << std::oct << mode);
        ASSERT_EQ(chmod(parent.c_str(), mode), 0);
        // EXPECT_EXIT runs the block in a child process, so the account switch does not affect the
        // test itself. Status 8 marks a failed preparation and lies outside the bits 1, 2 and 4 of
        // checkForeignFolder.
        EXPECT_EXIT(
            {
                // Root's group as a login gives it (initgroups), which a
                // container's root may lack: the switch must drop it.
                const gid_t rootGroup = 0;
                if (setgroups(1, &rootGroup) != 0 || !tw::testsupport::becomeAccount(65534, 65534))
                    _exit(8);
                checkForeignFolder(parent, key);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace file_security_test
