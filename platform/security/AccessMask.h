#pragma once
// Access-mask bits that descriptors made here use, and the one table from
// POSIX permissions onto them.

#include <cstdint>
#include <optional>

namespace tw::secdesc {

inline constexpr std::uint32_t kDelete = 0x00010000;
inline constexpr std::uint32_t kWriteDac = 0x00040000;
inline constexpr std::uint32_t kWriteOwner = 0x00080000;

// The generic file rights: read, write and execute each with their
// attribute, synchronize and read-control bits.
inline constexpr std::uint32_t kFileRead = 0x00120089;
inline constexpr std::uint32_t kFileWrite = 0x00120116;
inline constexpr std::uint32_t kFileExecute = 0x001200A0;

// The mask of one POSIX ACL entry; the owner's entry also carries the rights
// the owner has whatever the permissions say: change the permissions, give
// the file away, remove it.
constexpr std::uint32_t posixPermissionMask(bool read, bool write, bool execute, bool owner)
{
    return (read ? kFileRead : 0) | (write ? kFileWrite : 0) | (execute ? kFileExecute : 0)
        | (owner ? kWriteDac | kWriteOwner | kDelete : 0);
}

struct PosixPermissions {
    bool read = false;
    bool write = false;
    bool execute = false;
};

// The inverse of posixPermissionMask: the permissions of a mask that is
// exactly a union of the read, write and execute masks; for the owner the
// owner's own rights may be present or not (the owner holds them anyway).
// Nothing for any other mask: a part of a right, or a bit no permission gives.
constexpr std::optional<PosixPermissions> posixPermissionsOf(std::uint32_t mask, bool owner)
{
    if (owner)
        mask &= ~(kWriteDac | kWriteOwner | kDelete);
    const PosixPermissions permissions { (mask & kFileRead) == kFileRead, (mask & kFileWrite) == kFileWrite,
        (mask & kFileExecute) == kFileExecute };
    if (posixPermissionMask(permissions.read, permissions.write, permissions.execute, false) != mask)
        return std::nullopt;
    return permissions;
}

} // namespace tw::secdesc
