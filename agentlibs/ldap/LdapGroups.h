#pragma once
// Group members and moves between containers in the computer's directory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentlibs/ldap/LdapOutcome.h"
#include "platform/directory/DirectoryConnection.h"

namespace tw::agentlibs::ldap {

// The members' paths; the list is not set when the group cannot be read.
// A directory that hands out a large group's members in ranges is asked
// for every range; a later range that cannot be read fails the call.
LdapOutcome GetGroupMembers(std::string_view group);
// Adds then removes the non-empty entries (DNs), stopping at the first
// failure ("Error adding <member> - <text>", "Error removing ...").
LdapOutcome SetGroupMembers(
    std::string_view group, const std::vector<std::string>& add, const std::vector<std::string>& remove);
// Moves `object` into `container`, keeping its RDN; its memberships follow
// it (FollowMemberships).
LdapOutcome MoveObject(std::string_view container, std::string_view object);

// After `oldDn` was moved to `newDn`, or deleted (`newDn` empty): every group
// of the default naming context whose "member" still names `oldDn` names
// `newDn` in its place, or no longer names it. A directory that keeps these
// links itself (Active Directory) has none left; one that does not (slapd
// without its referential-integrity overlay) would otherwise hand the
// memberships to the next object made under `oldDn`. Nothing on success;
// else "Error updating <group> - <text>" for the first group left as it was.
std::optional<std::string> FollowMemberships(
    directory::DirectoryConnection& connection, const std::string& oldDn, const std::string& newDn);

} // namespace tw::agentlibs::ldap
