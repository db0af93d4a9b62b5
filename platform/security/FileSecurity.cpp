#include "platform/security/FileSecurity.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <type_traits>
#include <vector>

#include "platform/security/AccessMask.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/LastErrorCode.h"

namespace tw::secdesc {

namespace {

struct AclFree {
    void operator()(void* object) const { acl_free(object); }
};
using AclHandle = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

struct PosixEntry {
    acl_tag_t tag;
    id_t qualifier;
    bool read, write, execute;
};

std::vector<PosixEntry> entriesOf(acl_t acl)
{
    std::vector<PosixEntry> entries;
    acl_entry_t entry = nullptr;
    for (int more = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); more == 1;
         more = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        PosixEntry posix {};
        acl_permset_t permissions = nullptr;
        if (acl_get_tag_type(entry, &posix.tag) != 0 || acl_get_permset(entry, &permissions) != 0)
            continue;
        if (posix.tag == ACL_USER || posix.tag == ACL_GROUP) {
            const std::unique_ptr<id_t, AclFree> id(static_cast<id_t*>(acl_get_qualifier(entry)));
            if (!id)
                continue;
            posix.qualifier = *id;
        }
        posix.read = acl_get_perm(permissions, ACL_READ) == 1;
        posix.write = acl_get_perm(permissions, ACL_WRITE) == 1;
        posix.execute = acl_get_perm(permissions, ACL_EXECUTE) == 1;
        entries.push_back(posix);
    }
    return entries;
}

PosixEntry maskOf(const std::vector<PosixEntry>& entries)
{
    PosixEntry mask { ACL_MASK, 0, true, true, true };
    for (const PosixEntry& entry : entries)
        if (entry.tag == ACL_MASK)
            mask = entry;
    return mask;
}

// The entry's rights, limited by the mask where the mask applies.
std::uint32_t rightsOf(const PosixEntry& entry, const PosixEntry& mask)
{
    const bool masked = entry.tag == ACL_USER || entry.tag == ACL_GROUP || entry.tag == ACL_GROUP_OBJ;
    return posixPermissionMask(entry.read && (!masked || mask.read), entry.write && (!masked || mask.write),
        entry.execute && (!masked || mask.execute), entry.tag == ACL_USER_OBJ);
}

void appendEntries(Acl& list, acl_t acl, uid_t owner, gid_t group, bool inheritable)
{
    const std::vector<PosixEntry> entries = entriesOf(acl);
    const PosixEntry mask = maskOf(entries);
    for (const PosixEntry& entry : entries) {
        const bool isOwner = entry.tag == ACL_USER_OBJ;
        const std::uint32_t rights = rightsOf(entry, mask);
        std::optional<Sid> sid;
        switch (entry.tag) {
        case ACL_USER_OBJ:
            sid = inheritable ? creatorOwnerSid() : userSid(owner);
            break;
        case ACL_USER:
            sid = userSid(entry.qualifier);
            break;
        case ACL_GROUP_OBJ:
            sid = inheritable ? creatorGroupSid() : groupSid(group);
            break;
        case ACL_GROUP:
            sid = groupSid(entry.qualifier);
            break;
        case ACL_OTHER:
            sid = everyoneSid();
            break;
        default:
            break;
        }
        if (!sid || (rights == 0 && !isOwner))
            continue;
        const std::uint8_t flags = inheritable ? kObjectInherit | kContainerInherit | kInheritOnly : 0;
        list.push_back(Ace { kAccessAllowed, flags, rights, *sid });
    }
}

// The file's status and access ACL (from the mode bits where the file
// system has no ACLs).
Result<AclHandle> accessAclOf(const std::string& path, struct stat& status)
{
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        return Status::error("cannot read the status of " + path, static_cast<int>(winerror::ErrorFromErrno(error)));
    }
    AclHandle access(acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
    if (!access) {
        const int error = errno;
        if (error != ENOTSUP)
            return Status::error("cannot read the ACL of " + path, static_cast<int>(winerror::ErrorFromErrno(error)));
        access.reset(acl_from_mode(status.st_mode));
        if (!access)
            return Status::error("cannot build the ACL of " + path, static_cast<int>(winerror::ErrorFromErrno(errno)));
    }
    return access;
}

bool inGroups(gid_t group, const std::vector<gid_t>& groups)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

SecurityDescriptor descriptorFromAcls(uid_t owner, gid_t group, acl_t accessAcl, acl_t defaultAcl)
{
    SecurityDescriptor descriptor;
    descriptor.owner = userSid(owner);
    descriptor.group = groupSid(group);
    Acl list;
    appendEntries(list, accessAcl, owner, group, false);
    if (defaultAcl)
        appendEntries(list, defaultAcl, owner, group, true);
    descriptor.dacl = std::move(list);
    return descriptor;
}

Result<SecurityDescriptor> fileSecurityDescriptor(const std::string& path)
{
    struct stat status { };
    auto access = accessAclOf(path, status);
    if (!access)
        return access.status();
    AclHandle defaults;
    if (S_ISDIR(status.st_mode)) {
        defaults.reset(acl_get_file(path.c_str(), ACL_TYPE_DEFAULT));
        if (defaults && acl_entries(defaults.get()) <= 0)
            defaults.reset();
    }
    return descriptorFromAcls(status.st_uid, status.st_gid, access->get(), defaults.get());
}

Result<std::uint32_t> effectiveFileRights(const std::string& path, const RightsTrustee& trustee)
{
    struct stat status { };
    auto access = accessAclOf(path, status);
    if (!access)
        return access.status();
    const std::vector<PosixEntry> entries = entriesOf(access->get());
    const PosixEntry mask = maskOf(entries);
    const bool user = trustee.kind == RightsTrustee::Kind::User;
    std::uint32_t others = 0;
    std::uint32_t groups = 0;
    bool groupMatched = false;
    for (const PosixEntry& entry : entries) {
        if (user && entry.tag == ACL_USER_OBJ && status.st_uid == trustee.uid)
            return rightsOf(entry, mask);
        if (user && entry.tag == ACL_USER && entry.qualifier == trustee.uid)
            return rightsOf(entry, mask);
        const bool groupEntry = (entry.tag == ACL_GROUP_OBJ && inGroups(status.st_gid, trustee.groups))
            || (entry.tag == ACL_GROUP && inGroups(entry.qualifier, trustee.groups));
        if (trustee.kind != RightsTrustee::Kind::Anyone && groupEntry) {
            groups |= rightsOf(entry, mask);
            groupMatched = true;
        }
        if (entry.tag == ACL_OTHER)
            others = rightsOf(entry, mask);
    }
    return groupMatched ? groups : others;
}

} // namespace tw::secdesc
