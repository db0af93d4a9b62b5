#pragma once
// One access-control entry of a directory object's discretionary list, as
// the rights exports read and write them: its type, flags and access mask,
// the object type it applies to (a GUID's text in braces) and its trustee,
// an account name such as "EXAMPLE\bob" or, for an account that has no name,
// its SID.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/security/SecurityDescriptor.h"
#include "platform/security/Sid.h"

namespace tw::agentlibs::ldap {

// Entry types beside secdesc's kAccessAllowed (0) and kAccessDenied (1).
inline constexpr std::uint8_t kAccessAllowedObject = 5;
inline constexpr std::uint8_t kAccessDeniedObject = 6;

// Flag: the entry names the object type it applies to.
inline constexpr std::uint32_t kObjectTypePresent = 1;
// The access mask of an extended (control-access) right.
inline constexpr std::uint32_t kControlAccess = 0x100;

struct ObjectAce {
    std::uint8_t type = secdesc::kAccessAllowed;
    std::uint32_t flags = 0;
    std::uint32_t mask = 0;
    std::string objectType;
    std::variant<std::string, secdesc::Sid> trustee;

    bool operator==(const ObjectAce&) const = default;
};

using ObjectAcl = std::vector<ObjectAce>;

} // namespace tw::agentlibs::ldap
