#include "agentlibs/ldap/LdapGroups.h"

#include "agentlibs/ldap/LdapText.h"
#include "agentlibs/ldap/ObjectBinding.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"
#include "platform/directory/SearchFilter.h"

namespace tw::agentlibs::ldap {

namespace ldap_groups {

// The member's text in a message, its directory's text cut to its room.
std::string memberError(std::string_view verb, const std::string& member, const directory::DirectoryStatus& status)
{
    return text::CutAtCharacter("Error " + std::string(verb) + " " + directory::EscapeSlashes(member) + " - "
            + text::CutAtCharacter(directory::FormatDirectoryError(status), kMemberErrorRoom),
        kErrorRoom);
}

} // namespace ldap_groups

LdapOutcome GetGroupMembers(std::string_view group)
{
    if (AnyTooLong({ group }))
        return { 0, kArgumentTooLongText, {}, {} };
    directory::DirectoryStatus status;
    const std::string dn(group);
    const auto connection = BindObject(dn, status);
    if (!connection)
        return DirectoryFailure(status);
    directory::SearchRequest request;
    request.base = dn;
    request.scope = directory::SearchScope::Base;
    request.attributes = std::vector<std::string> { "member" };
    std::vector<std::string> members;
    // A member list that cannot be read is an empty one.
    connection->Search(request, [&](directory::DirectoryEntry& entry) {
        for (const directory::DirectoryAttribute& attribute : entry.attributes)
            for (const std::string& member : attribute.values)
                members.push_back(directory::ObjectPath(connection->host(), member));
    });
    return { 1, std::nullopt, std::move(members), {} };
}

LdapOutcome SetGroupMembers(
    std::string_view group, const std::vector<std::string>& add, const std::vector<std::string>& remove)
{
    if (AnyTooLong({ group }) || AnyTooLong(add) || AnyTooLong(remove))
        return { 0, kArgumentTooLongText, {}, {} };
    directory::DirectoryStatus status;
    const std::string dn(group);
    const auto connection = BindObject(dn, status);
    if (!connection)
        return DirectoryFailure(status);
    const auto change = [&](const std::vector<std::string>& members, directory::ModifyAction action,
                            std::string_view verb) -> std::optional<std::string> {
        for (const std::string& member : members) {
            if (member.empty())
                continue;
            status = connection->Modify(dn, action, "member", { member });
            if (status.failed())
                return ldap_groups::memberError(verb, member, status);
        }
        return std::nullopt;
    };
    if (auto failed = change(add, directory::ModifyAction::Add, "adding"))
        return { 0, std::move(failed), {}, {} };
    if (auto failed = change(remove, directory::ModifyAction::Delete, "removing"))
        return { 0, std::move(failed), {}, {} };
    return { 1, std::nullopt, {}, {} };
}

LdapOutcome MoveObject(std::string_view container, std::string_view object)
{
    if (AnyTooLong({ container, object }))
        return { 0, kArgumentTooLongText, {}, {} };
    const auto rdn = directory::FirstRdn(object);
    if (!rdn)
        return DirectoryFailure({ directory::kBadPathname, {}, {} });
    directory::DirectoryStatus status;
    const std::string parent(container);
    const auto connection = BindObject(parent, status);
    if (!connection)
        return DirectoryFailure(status);
    const std::string dn(object);
    status = connection->Rename(dn, *rdn, parent);
    if (status.failed())
        return DirectoryFailure(status);
    if (auto failed = FollowMemberships(*connection, dn, *rdn + "," + parent))
        return { 0, std::move(failed), {}, {} };
    return { 1, std::nullopt, {}, {} };
}

std::optional<std::string> FollowMemberships(
    directory::DirectoryConnection& connection, const std::string& oldDn, const std::string& newDn)
{
    // Moved into the container it was in: it names itself still.
    if (text::EqualsNoCase(oldDn, newDn))
        return std::nullopt;
    directory::SearchRequest request;
    directory::DirectoryStatus status = connection.DefaultNamingContext(request.base);
    if (status.failed())
        return ldap_groups::memberError("updating", "the groups", status);
    request.filter = "(member=" + directory::EscapeFilterValue(oldDn) + ")";
    request.attributes = std::vector<std::string> { "1.1" };
    std::vector<std::string> groups;
    status = connection.Search(request, [&](directory::DirectoryEntry& entry) { groups.push_back(entry.dn); });
    if (status.failed())
        return ldap_groups::memberError("updating", "the groups", status);
    for (const std::string& group : groups) {
        std::vector<directory::AttributeChange> changes;
        if (!newDn.empty())
            changes.push_back({ directory::ModifyAction::Add, "member", { newDn } });
        changes.push_back({ directory::ModifyAction::Delete, "member", { oldDn } });
        status = connection.Modify(group, changes);
        if (status.failed())
            return ldap_groups::memberError("updating", group, status);
    }
    return std::nullopt;
}

} // namespace tw::agentlibs::ldap
