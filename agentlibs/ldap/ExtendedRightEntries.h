#pragma once
// The entries of one extended right in a discretionary list and the trustees
// they name. An extended-right entry has the access mask 0x100 exactly, the
// object-type flag, and the right's GUID in braces as its object type
// (compared ignoring case); types 0 and 5 grant the right, 1 and 6 deny it.
// Pure and thread-safe.

#include <string>
#include <string_view>
#include <vector>

#include "agentlibs/ldap/ObjectAce.h"

namespace tw::agentlibs::ldap {

// The object type of a right given as its GUID's text without braces: the
// text in braces. A text given with its braces gets a second pair and
// matches no entry.
std::string BracedRightGuid(std::string_view rightGuid);

// The trustee as the rights exports list and compare it: the name, or the
// SID's "S-1-..." text.
std::string TrusteeText(const ObjectAce& entry);

bool IsExtendedRightEntry(const ObjectAce& entry, std::string_view bracedGuid);

// The entry a grant adds: the account as trustee, mask 0x100, denied-object
// (6) when `deny` is set else allowed-object (5), the object-type flag and no
// inheritance.
ObjectAce ExtendedRightEntry(std::string_view account, std::string_view bracedGuid, bool deny);

struct RightHolders {
    std::vector<std::string> granted;
    std::vector<std::string> denied;
};

// The trustees of the right's entries in list order, once per entry.
RightHolders ExtendedRightHolders(const ObjectAcl& acl, std::string_view bracedGuid);

// Whether a trustee is the account, ignoring case: an account without "\"
// is compared with the trustee's part after its first "\" (the whole trustee
// when it has none), so a bare name matches in every domain; an account
// with "\" with the whole trustee.
bool TrusteeMatches(std::string_view trustee, std::string_view account);

// Removes every entry of the right, granting or denying, whose trustee
// matches the account; true when one was removed.
bool RemoveExtendedRightEntries(ObjectAcl& acl, std::string_view account, std::string_view bracedGuid);

} // namespace tw::agentlibs::ldap
