#pragma once
// Replication and extended rights: neither exists in this directory.
// Replication answers that the request is not supported. The rights exports
// bind the object, read the discretionary list of its security descriptor,
// then grant, list or revoke the right's entries in it
// (ExtendedRightEntries.h) and put the list back; the directory keeps no
// security descriptor of Active Directory's, so here they stop at
// "Failed to get security descriptor: <text>". A failing step gives 0 and
// "<step text>: <text>"; "ADsGetObject failed" when the object cannot be
// bound. The right is given as its GUID's text without braces.

#include <string_view>

#include "agentlibs/ldap/LdapOutcome.h"

namespace tw::agentlibs::ldap {

// 0 with the system's text of code 50.
LdapOutcome Replicate();
// Adds one entry granting (or, with `deny`, denying) the right to the
// account, also when an equal entry exists; 1.
LdapOutcome GrantExtendedRight(
    std::string_view object, std::string_view account, std::string_view rightGuid, bool deny);
// The trustees granted and denied the right, once per entry; 1.
LdapOutcome WhoHasExtendedRight(std::string_view object, std::string_view rightGuid);
// Removes every entry of the right whose trustee matches the account and
// puts the list back, also when none matched; then 1, or 0 and
// "The specified user was not a trustee." when none matched.
LdapOutcome RevokeExtendedRight(std::string_view object, std::string_view account, std::string_view rightGuid);

} // namespace tw::agentlibs::ldap
