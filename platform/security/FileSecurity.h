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
