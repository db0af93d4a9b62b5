/*
 * Presents a file's owner, group and POSIX ACLs as a security descriptor, writes such a descriptor
 * back, and works out the rights a trustee has on a file. Reading goes from stat through readAcls
 * to descriptorFromAcls, which turns entries into allow entries. Writing goes the other way:
 * plannedAcls builds complete ACLs in memory or refuses, and the file is touched after that, first
 * its ACLs and then its owner. What POSIX permissions cannot express is refused, not approximated.
 * A default ACL corresponds to entries flagged as inherit-only.
 */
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
#include "platform/winerror/WinErrorCodes.h"

namespace tw::secdesc {

namespace {

// acl_free releases ACLs and the qualifiers returned by acl_get_qualifier alike, so one deleter
// serves both.
struct AclFree {
    void operator()(void* object) const { acl_free(object); }
};
using AclHandle = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

// The qualifier is a uid for ACL_USER and a gid for ACL_GROUP; for other tags it stays 0.
struct PosixEntry {
    acl_tag_t tag;
    id_t qualifier;
    bool read, write, execute;
};

std::vector<PosixEntry> entriesOf(acl_t acl)
{
    std::vector<PosixEntry> entries;
    acl_entry_t entry = nullptr;
    // acl_get_entry returns 1 for an entry, 0 after the last and -1 on failure; the loop ends on
    // both of the latter.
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

// Without a mask entry the result permits everything, so rightsOf needs no special case for a
// plain ACL.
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
    // The owner and other entries are outside the mask. A named user with read and write under a
    // mask of read alone gets kFileRead.
    const bool masked = entry.tag == ACL_USER || entry.tag == ACL_GROUP || entry.tag == ACL_GROUP_OBJ;
    return posixPermissionMask(entry.read && (!masked || mask.read), entry.write && (!masked || mask.write),
        entry.execute && (!masked || mask.execute), entry.tag == ACL_USER_OBJ);
}

// Adds one allow entry per ACL entry, with the mask already applied. In a default ACL the owner
// and group are those of files yet to be created, so the creator SIDs stand for them. For mode
// 0640 this gives the owner 0x001F019F (read, write and the owner's own rights), the group
// kFileRead, and others no entry.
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
        // The mask entry ends here without a SID and gets no entry of its own, as its effect is
        // already in the rights.
        default:
            break;
        }
        if (!sid || (rights == 0 && !isOwner))
            continue;
        const std::uint8_t flags = inheritable ? kObjectInherit | kContainerInherit | kInheritOnly : 0;
        list.push_back(Ace { kAccessAllowed, flags, rights, *sid });
    }
}

Status errnoError(const std::string& message, int error)
{
    return Status::error(message, static_cast<int>(winerror::ErrorFromErrno(error)));
}

Status refused(const std::string& message, std::uint32_t code)
{
    return Status::error(message, static_cast<int>(code));
}

// A file's access ACL and, for a folder that has one, its default ACL.
struct FileAcls {
    AclHandle access;
    // Null when there is no default ACL; for a folder, writeAcls takes null as an order to delete
    // the one it has.
    AclHandle defaults;
};

Result<FileAcls> readAcls(const std::string& path, const struct stat& status)
{
    FileAcls acls;
    acls.access.reset(acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
    if (!acls.access) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        if (error != ENOTSUP)
            return errnoError("cannot read the ACL of " + path, error);
        // Without ACL support the mode bits hold the same information: owner, group and other
        // entries.
        acls.access.reset(acl_from_mode(status.st_mode));
        if (!acls.access)
            return errnoError("cannot build the ACL of " + path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        acls.defaults.reset(acl_get_file(path.c_str(), ACL_TYPE_DEFAULT));
        // A folder without a default ACL yields an empty one; it is turned into null so that
        // absence has one form.
        if (acls.defaults && acl_entries(acls.defaults.get()) <= 0)
            acls.defaults.reset();
    }
    return acls;
}

// A file system without ACLs takes an access ACL that the mode bits hold.
Status writeAcls(const std::string& path, const struct stat& status, const FileAcls& acls)
{
    if (acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acls.access.get()) != 0) {
        const int error = errno;
        mode_t mode = 0;
        // chmod can replace the ACL when the file system has no ACLs, no default ACL is wanted and
        // the access ACL has no entries beyond what a mode holds. Otherwise entries would be lost
        // silently, so the call fails.
        if (error != ENOTSUP || acls.defaults || acl_equiv_mode(acls.access.get(), &mode) != 0)
            return errnoError("cannot write the ACL of " + path, error);
        // The set-id and sticky bits are not part of an ACL and are carried over: mode 02775 with
        // new permissions 0750 becomes 02750.
        if (chmod(path.c_str(), (status.st_mode & 07000) | mode) != 0)
            return errnoError("cannot change the mode of " + path, errno);
        return Status::ok();
    }
    if (!S_ISDIR(status.st_mode))
        return Status::ok();
    const int result = acls.defaults ? acl_set_file(path.c_str(), ACL_TYPE_DEFAULT, acls.defaults.get())
                                     : acl_delete_def_file(path.c_str());
    if (result != 0)
        return errnoError("cannot write the default ACL of " + path, errno);
    return Status::ok();
}

// One entry of a POSIX ACL to be written; the qualifier only for named entries.
struct Grant {
    acl_tag_t tag;
    id_t qualifier;
    PosixPermissions permissions;
};

// Finds the ACL entry an allow entry stands for. The owner and group are compared first, so the
// owner's SID becomes the owner entry and not a named user. Among inheritable entries the creator
// SIDs take that place, and the owner's own SID becomes a named user there.
std::optional<Grant> grantOf(const Ace& ace, bool inheritable, uid_t owner, gid_t group)
{
    Grant grant { ACL_UNDEFINED_TAG, 0, {} };
    if (ace.sid == (inheritable ? creatorOwnerSid() : userSid(owner)))
        grant.tag = ACL_USER_OBJ;
    else if (ace.sid == (inheritable ? creatorGroupSid() : groupSid(group)))
        grant.tag = ACL_GROUP_OBJ;
    else if (ace.sid == everyoneSid())
        grant.tag = ACL_OTHER;
    else if (const std::optional<uid_t> uid = uidOf(ace.sid))
        grant = { ACL_USER, *uid, {} };
    else if (const std::optional<gid_t> gid = gidOf(ace.sid))
        grant = { ACL_GROUP, *gid, {} };
    else
        return std::nullopt;
    // The owner's extra rights are accepted for the owner entry alone. A mask such as 0x001F01FF
    // is refused even there: bit 0x40 is in none of the three permission masks.
    const std::optional<PosixPermissions> permissions = posixPermissionsOf(ace.mask, grant.tag == ACL_USER_OBJ);
    if (!permissions)
        return std::nullopt;
    grant.permissions = *permissions;
    return grant;
}

// Allow entries of one SID add up, as they do in access checks.
void addGrant(std::vector<Grant>& grants, const Grant& grant)
{
    for (Grant& known : grants) {
        if (known.tag == grant.tag && known.qualifier == grant.qualifier) {
            known.permissions.read = known.permissions.read || grant.permissions.read;
            known.permissions.write = known.permissions.write || grant.permissions.write;
            known.permissions.execute = known.permissions.execute || grant.permissions.execute;
            return;
        }
    }
    grants.push_back(grant);
}

// Builds a complete ACL, or returns null on failure. The raw acl_t is freed by hand on the error
// paths until the handle takes it over at the end.
AclHandle aclOf(std::vector<Grant> grants)
{
    // A valid ACL needs these three entries. Adding them without permissions leaves existing ones
    // unchanged, so a list with no entry for Everyone gives others nothing.
    for (const acl_tag_t tag : { ACL_USER_OBJ, ACL_GROUP_OBJ, ACL_OTHER })
        addGrant(grants, Grant { tag, 0, {} });
    // One more than the grants, for the mask entry that acl_calc_mask may add. A null result is
    // caught in the loop, which runs at least three times.
    acl_t acl = acl_init(static_cast<int>(grants.size() + 1));
    bool named = false;
    for (const Grant& grant : grants) {
        acl_entry_t entry = nullptr;
        acl_permset_t permissions = nullptr;
        const bool isNamed = grant.tag == ACL_USER || grant.tag == ACL_GROUP;
        named = named || isNamed;
        if (acl == nullptr || acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, grant.tag) != 0
            || (isNamed && acl_set_qualifier(entry, &grant.qualifier) != 0) || acl_get_permset(entry, &permissions) != 0
            || acl_clear_perms(permissions) != 0 || (grant.permissions.read && acl_add_perm(permissions, ACL_READ) != 0)
            || (grant.permissions.write && acl_add_perm(permissions, ACL_WRITE) != 0)
            || (grant.permissions.execute && acl_add_perm(permissions, ACL_EXECUTE) != 0)
            || acl_set_permset(entry, permissions) != 0) {
            acl_free(acl);
            return nullptr;
        }
    }
    // Named entries require a mask. The calculated one is the union of the named and group
    // permissions, so it takes away none of the rights just granted.
    if (named && acl_calc_mask(&acl) != 0) {
        acl_free(acl);
        return nullptr;
    }
    return AclHandle(acl);
}

constexpr std::uint8_t kInheritableFlags = kObjectInherit | kContainerInherit | kInheritOnly;

// Sorts the allow entries into an access and a default ACL, refusing the whole list at the first
// entry that does not fit. An empty list is accepted and gives no permissions to anyone, while a
// null one, which means no restriction at all, has no ACL to match it.
Result<FileAcls> plannedAcls(const SecurityDescriptor& descriptor, uid_t owner, gid_t group, bool folder)
{
    if (!descriptor.dacl)
        return refused("a null discretionary list cannot be written", winerror::ERROR_INVALID_ACL);
    std::vector<Grant> access;
    std::vector<Grant> defaults;
    for (const Ace& ace : *descriptor.dacl) {
        // The three flags have to be set together, as appendEntries writes them; an entry with
        // just some of them is refused below.
        const bool inheritable = ace.flags == kInheritableFlags;
        if (ace.type != kAccessAllowed || (ace.flags != 0 && !inheritable) || (inheritable && !folder))
            return refused("an entry without POSIX permissions", winerror::ERROR_INVALID_ACL);
        const std::optional<Grant> grant = grantOf(ace, inheritable, owner, group);
        if (!grant)
            return refused("an entry without POSIX permissions", winerror::ERROR_INVALID_ACL);
        addGrant(inheritable ? defaults : access, *grant);
    }
    // Recorded before defaults is moved from, because the check after the build still needs it.
    const bool inherits = !defaults.empty();
    FileAcls acls { aclOf(std::move(access)), inherits ? aclOf(std::move(defaults)) : nullptr };
    if (!acls.access || (inherits && !acls.defaults))
        return errnoError("cannot build an ACL", ENOMEM);
    return acls;
}

bool inGroups(gid_t group, const std::vector<gid_t>& groups)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

// Entries of the access ACL come first, then the inheritable ones. The ACLs stay the caller's to
// free; a null default ACL adds nothing.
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
    if (stat(path.c_str(), &status) != 0)
        return errnoError("cannot read the status of " + path, errno);
    Result<FileAcls> acls = readAcls(path, status);
    if (!acls)
        return acls.status();
    return descriptorFromAcls(status.st_uid, status.st_gid, acls->access.get(), acls->defaults.get());
}

// Changes the parts named in information. Ids, lists and masks are checked before the first write,
// so a refused descriptor leaves the file as it was. A later failure puts the previous ACLs back
// as far as that succeeds, and the caller gets the original error, not that of the restoring.
Status setFileSecurity(const std::string& path, const SecurityDescriptor& descriptor, std::uint32_t information)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return errnoError("cannot read the status of " + path, errno);
    const bool writeOwner = (information & kOwnerInformation) != 0;
    const bool writeGroup = (information & kGroupInformation) != 0;
    const bool writeDacl = (information & kDaclInformation) != 0;
    // chown leaves an id of -1 as it is.
    uid_t owner = static_cast<uid_t>(-1);
    if (writeOwner) {
        const std::optional<uid_t> id = descriptor.owner ? uidOf(*descriptor.owner) : std::nullopt;
        if (!id)
            return refused("the owner is no user of this computer", winerror::ERROR_INVALID_OWNER);
        owner = *id;
    }
    gid_t group = static_cast<gid_t>(-1);
    if (writeGroup) {
        const std::optional<gid_t> id = descriptor.group ? gidOf(*descriptor.group) : std::nullopt;
        if (!id)
            return refused("the group is no group of this computer", winerror::ERROR_INVALID_PRIMARY_GROUP);
        group = *id;
    }
    // An absent or empty system list asks for nothing a file could not keep, so it passes.
    if ((information & kSaclInformation) != 0 && descriptor.sacl && !descriptor.sacl->empty())
        return refused("files keep no system list", winerror::ERROR_INVALID_ACL);

    FileAcls wanted;
    Result<FileAcls> previous = FileAcls {};
    if (writeDacl) {
        // Planned against the owner and group the file will have: when uid 1001 becomes the owner,
        // an entry for S-1-22-1-1001 turns into the owner entry in the same call.
        Result<FileAcls> planned = plannedAcls(descriptor, writeOwner ? owner : status.st_uid,
            writeGroup ? group : status.st_gid, S_ISDIR(status.st_mode));
        if (!planned)
            return planned.status();
        wanted = std::move(*planned);
        previous = readAcls(path, status);
        if (!previous)
            return previous.status();
        // The access ACL may already be written when the default ACL fails, so a failed write has
        // to be undone too.
        if (Status written = writeAcls(path, status, wanted); !written) {
            (void)writeAcls(path, status, *previous);
            return written;
        }
    }
    // Done last, because an unprivileged caller can no longer set the ACL of a file that has
    // stopped being its own.
    if ((writeOwner || writeGroup) && chown(path.c_str(), owner, group) != 0) {
        const int error = errno;
        if (writeDacl)
            (void)writeAcls(path, status, *previous);
        return errnoError("cannot change the owner of " + path, error);
    }
    return Status::ok();
}

// Follows the POSIX order of choice: the owner entry, a named user entry, matching groups, then
// others. A user match returns at once, even if a group would give more. Rights of several
// matching groups are joined.
Result<std::uint32_t> effectiveFileRights(const std::string& path, const RightsTrustee& trustee)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return errnoError("cannot read the status of " + path, errno);
    Result<FileAcls> acls = readAcls(path, status);
    if (!acls)
        return acls.status();
    const std::vector<PosixEntry> entries = entriesOf(acls->access.get());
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
        // A trustee of kind Anyone is in no group and so falls through to the entry for others.
        if (trustee.kind != RightsTrustee::Kind::Anyone && groupEntry) {
            groups |= rightsOf(entry, mask);
            groupMatched = true;
        }
        if (entry.tag == ACL_OTHER)
            others = rightsOf(entry, mask);
    }
    // A matching group without rights still shuts out the entry for others, which is why the match
    // is tracked apart from the rights: under mode 0604 a member of the file's group gets 0, not
    // read.
    return groupMatched ? groups : others;
}

} // namespace tw::secdesc
