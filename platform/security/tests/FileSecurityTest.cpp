#include "platform/security/FileSecurity.h"

#include <acl/libacl.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/security/AccessMask.h"
#include "platform/security/Accounts.h"
#include "testing/TempFolder.h"

namespace file_security_test {

using namespace tw::secdesc;

constexpr std::uint32_t kR = kFileRead;
constexpr std::uint32_t kW = kFileWrite;
constexpr std::uint32_t kX = kFileExecute;
constexpr std::uint32_t kOwnerExtras = kWriteDac | kWriteOwner | kDelete;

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
    const Acl acl = aclOf("u::rwx,u:2000:rwx,g::rw-,g:300:r-x,m::r--,o::---");
    ASSERT_EQ(acl.size(), 4U);
    EXPECT_EQ(acl[0].mask, kR | kW | kX | kOwnerExtras);
    EXPECT_EQ(acl[1], (Ace { kAccessAllowed, 0, kR, userSid(2000) }));
    EXPECT_EQ(acl[2], (Ace { kAccessAllowed, 0, kR, groupSid(100) }));
    EXPECT_EQ(acl[3], (Ace { kAccessAllowed, 0, kR, groupSid(300) }));
}

TEST(FileSecurityTest, OwnerWithoutPermissionsKeepsItsOwnerRights)
{
    const Acl acl = aclOf("u::---,g::---,o::---");
    ASSERT_EQ(acl.size(), 1U);
    EXPECT_EQ(acl[0].mask, kOwnerExtras);
}

TEST(FileSecurityTest, DefaultAclBecomesInheritOnlyEntries)
{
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

} // namespace file_security_test
