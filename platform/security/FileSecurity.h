#pragma once
// Security descriptors of files, made from their owners and POSIX ACLs.
//
// Owner and group are the file's user and group SIDs. The discretionary list
// holds one allow entry per entry of the access ACL, in the ACL's order
// (owner, named users, owning group, named groups, others), each with
// posixPermissionMask of its permissions; the ACL mask limits named users and
// groups and the owning group, as it does for access checks; "others" is
// Everyone. Entries left without any right are omitted, except the owner's.
// A folder's default ACL follows as inherit-only entries for files and
// folders (flags 0x0B), the owner as CREATOR OWNER and the owning group as
// CREATOR GROUP. A file system without ACLs gives the same from the mode bits.
//
// Writing is the inverse, and refuses what it cannot map rather than guess:
// - owner: a user SID S-1-22-1-<uid>, given with chown; any other SID
//   fails with ERROR_INVALID_OWNER (1307);
// - group: a group SID S-1-22-2-<gid>, given with chown; any other SID
//   fails with ERROR_INVALID_PRIMARY_GROUP (1308);
// - discretionary list: allow entries only. Entries without flags form the
//   access ACL: the owner's SID (the new owner's when the owner is written
//   too) its owner entry, the group's SID the owning-group entry, other user
//   and group SIDs named entries, Everyone the "others" entry. Entries with
//   exactly the flags 0x0B form a folder's default ACL the same way, with
//   CREATOR OWNER and CREATOR GROUP for the owner and group entries. An
//   entry's mask must be a union of the read, write and execute masks
//   (posixPermissionsOf); the owner's entries may carry the owner's own
//   rights. Entries of the same SID add up; an owner, group or "others"
//   entry left out gets no permissions; the ACL mask is computed so that
//   named entries keep exactly their rights. A deny or audit entry, any
//   other flags, any other SID or mask, a null or missing list, and
//   inheritable entries on a file fail with ERROR_INVALID_ACL (1336);
// - system list: files keep none, so only an empty or missing one is taken
//   (and changes nothing); entries fail with ERROR_INVALID_ACL.
// Everything is checked before the file is touched, so a refused write
// changes nothing. The ACLs are written before the owner (an owner who gives
// the file away can no longer change its ACL); when chown fails, the old
// ACLs are put back. A file system without ACLs takes ACLs that mode bits
// can express. Failing calls answer the Windows code of their errno
// (ERROR_ACCESS_DENIED when the caller may not change the file).

#include <cstdint>
#include <string>
#include <sys/acl.h>
#include <sys/types.h>
#include <vector>

#include "base/Result.h"
#include "platform/security/SecurityDescriptor.h"

namespace tw::secdesc {

// The descriptor of the file or folder at `path` (symbolic links followed).
// Fails with the Windows error code of the failing call.
Result<SecurityDescriptor> fileSecurityDescriptor(const std::string& path);

// The descriptor from an owner, a group and the ACLs; `defaultAcl` may be null.
SecurityDescriptor descriptorFromAcls(uid_t owner, gid_t group, acl_t accessAcl, acl_t defaultAcl);

// The security-information flags: the parts of a descriptor a write takes.
inline constexpr std::uint32_t kOwnerInformation = 0x1;
inline constexpr std::uint32_t kGroupInformation = 0x2;
inline constexpr std::uint32_t kDaclInformation = 0x4;
inline constexpr std::uint32_t kSaclInformation = 0x8;

// Writes the parts of `descriptor` that `information` names onto the file or
// folder at `path` (symbolic links followed), as described above; other
// flag bits are ignored.
Status setFileSecurity(const std::string& path, const SecurityDescriptor& descriptor, std::uint32_t information);

// Whose rights: a user and the groups it belongs to, a group, or anyone.
struct RightsTrustee {
    enum class Kind { User, Group, Anyone };
    Kind kind = Kind::Anyone;
    uid_t uid = 0; // User
    std::vector<gid_t> groups; // User: every group of the user; Group: the group
};

// The rights `trustee` has on the file or folder at `path` (symbolic links
// followed) by the POSIX access check: the owner's entry for the owner, else
// a named user's entry, else every matching group entry together, else the
// others' entry; named users and groups and the owning group limited by the
// ACL mask; each through posixPermissionMask. Fails as fileSecurityDescriptor.
Result<std::uint32_t> effectiveFileRights(const std::string& path, const RightsTrustee& trustee);

} // namespace tw::secdesc
