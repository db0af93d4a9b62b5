#pragma once
// Group members and moves between containers in the computer's directory.

#include <string_view>
#include <vector>

#include "agentlibs/ldap/LdapOutcome.h"

namespace tw::agentlibs::ldap {

// The members' paths; the list is not set when the group cannot be read.
LdapOutcome GetGroupMembers(std::string_view group);
// Adds then removes the non-empty entries (DNs), stopping at the first
// failure ("Error adding <member> - <text>", "Error removing ...").
LdapOutcome SetGroupMembers(
    std::string_view group, const std::vector<std::string>& add, const std::vector<std::string>& remove);
// Moves `object` into `container`, keeping its RDN.
LdapOutcome MoveObject(std::string_view container, std::string_view object);

} // namespace tw::agentlibs::ldap
