#pragma once
// Replication and extended rights: neither exists in this directory.
// Replication answers that the request is not supported; the rights
// exports bind the object and then find no security descriptor on it.

#include <string_view>

#include "agentlibs/ldap/LdapOutcome.h"

namespace tw::agentlibs::ldap {

// 0 with the system's text of code 50.
LdapOutcome Replicate();
// The common start of the three rights exports: "ADsGetObject failed: <text>"
// when the object cannot be bound, else "Failed to get security descriptor:
// <text>".
LdapOutcome ExtendedRight(std::string_view object, std::string_view account, std::string_view rightGuid);

} // namespace tw::agentlibs::ldap
