#pragma once
// Security descriptors in their self-relative binary form, with their access
// control lists (ACLs) and entries (ACEs). All fields little-endian.
//
// Descriptor header, 20 bytes, followed by the parts it points at:
//   offset 0   1 byte   revision, always 1
//   offset 1   1 byte   zero
//   offset 2   2 bytes  control bits (kSe... below; kSeSelfRelative always set)
//   offset 4   4 bytes  owner SID offset, 0 when there is none
//   offset 8   4 bytes  group SID offset, 0 when there is none
//   offset 12  4 bytes  system ACL offset, 0 when there is none
//   offset 16  4 bytes  discretionary ACL offset, 0 when there is none
// A list is read only when its present bit is set; present with offset 0 is
// a null list (which allows everything, unlike an empty one).
//
// ACL header, 8 bytes, followed by its entries:
//   offset 0  1 byte   revision, 2 (or 4 when object entries occur)
//   offset 1  1 byte   zero
//   offset 2  2 bytes  size of the whole list including this header
//   offset 4  2 bytes  number of entries
//   offset 6  2 bytes  zero
//
// ACE:
//   offset 0  1 byte   type (kAccessAllowed ...)
//   offset 1  1 byte   flags (inheritance and audit bits)
//   offset 2  2 bytes  size of the whole entry
//   offset 4  4 bytes  access mask
//   offset 8           the SID, for the plain types 0 to 4 and 9 to 0x0E
// Object types (5 to 8, 0x0B, 0x0C, 0x0F, 0x10) hold at offset 8 a 4-byte
// flags field, then a 16-byte object type GUID when flag 1 is set and a
// 16-byte inherited object type GUID when flag 2 is set, then the SID.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/security/Sid.h"

namespace tw::secdesc {

inline constexpr std::uint16_t kSeDaclPresent = 0x0004;
inline constexpr std::uint16_t kSeSaclPresent = 0x0010;
inline constexpr std::uint16_t kSeSelfRelative = 0x8000;

inline constexpr std::uint8_t kAccessAllowed = 0;
inline constexpr std::uint8_t kAccessDenied = 1;
inline constexpr std::uint8_t kSystemAudit = 2;
inline constexpr std::uint8_t kSystemAlarm = 3;

inline constexpr std::uint8_t kObjectInherit = 0x01;
inline constexpr std::uint8_t kContainerInherit = 0x02;
inline constexpr std::uint8_t kNoPropagateInherit = 0x04;
inline constexpr std::uint8_t kInheritOnly = 0x08;
inline constexpr std::uint8_t kInherited = 0x10;

struct Ace {
    std::uint8_t type = kAccessAllowed;
    std::uint8_t flags = 0;
    std::uint32_t mask = 0;
    Sid sid;

    bool operator==(const Ace&) const = default;
};

using Acl = std::vector<Ace>;

struct SecurityDescriptor {
    // Further control bits; the present bits of lists that hold a value and
    // kSeSelfRelative are added when encoding.
    std::uint16_t control = 0;
    std::optional<Sid> owner;
    std::optional<Sid> group;
    std::optional<Acl> sacl;
    std::optional<Acl> dacl;

    bool daclPresent() const { return (control & kSeDaclPresent) != 0 || dacl.has_value(); }

    // The self-relative form: header, owner, group, system list, discretionary
    // list; nothing when a list would exceed the 65535 bytes its size field holds.
    std::optional<std::string> encode() const;
    // Nothing when any length, offset, revision or SID is out of bounds or malformed.
    static std::optional<SecurityDescriptor> decode(std::string_view bytes);

    bool operator==(const SecurityDescriptor&) const = default;
};

} // namespace tw::secdesc
