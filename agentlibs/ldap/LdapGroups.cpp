/*
 * Reads and changes the "member" attribute of groups, and moves objects while keeping the groups
 * that name them in step. Reading gathers a large group range by range until the server names a
 * last one. Changing sends one request per member, so that an error can name the member it stopped
 * at. MoveObject renames first and then calls FollowMemberships, which finds the groups by the old
 * DN; deletions elsewhere use the same function with an empty new DN.
 */
#include "agentlibs/ldap/LdapGroups.h"

#include <charconv>
#include <climits>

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
    // The directory's text is cut to its own room first, so that a long one cannot fill the
    // message; the second cut then holds the whole, member included, to the error's room.
    return text::CutAtCharacter("Error " + std::string(verb) + " " + directory::EscapeSlashes(member) + " - "
            + text::CutAtCharacter(directory::FormatDirectoryError(status), kMemberErrorRoom),
        kErrorRoom);
}

// A large group's members come in ranges, each under the name of its range
// ("member;range=0-1499", then "member;range=1500-*" for the rest, whose end
// is "*"): the first member of the range after the one named `returned`;
// nullopt for the last range and for the plain name.
std::optional<unsigned long> nextRangeStart(std::string_view returned)
{
    constexpr std::string_view prefix = "member;range=";
    // The "<=" also turns away a name that ends right after "=", with no range to read.
    if (returned.size() <= prefix.size() || !text::EqualsNoCase(returned.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const std::string_view range = returned.substr(prefix.size());
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos || range.substr(dash + 1) == "*")
        return std::nullopt;
    unsigned long last = 0;
    const std::string_view end = range.substr(dash + 1);
    // The number must fill the whole text after the dash: "0-1499" gives 1499 and the next start
    // 1500, while "0-14x" counts as no further range. ULONG_MAX is refused because adding one
    // would wrap to 0 and start over.
    const auto [stop, failed] = std::from_chars(end.data(), end.data() + end.size(), last);
    if (failed != std::errc() || stop != end.data() + end.size() || last == ULONG_MAX)
        return std::nullopt;
    return last + 1;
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
    // Base scope reads the group's own entry and nothing below it.
    request.scope = directory::SearchScope::Base;
    request.attributes = std::vector<std::string> { "member" };
    std::vector<std::string> members;
    std::optional<unsigned long> rest; // the first member of the range still to read
    // Serves the first read and all later ones, so the members pile up in the order received,
    // while `rest` ends up telling whether another range follows.
    const auto gather = [&](directory::DirectoryEntry& entry) {
        for (const directory::DirectoryAttribute& attribute : entry.attributes) {
            for (const std::string& member : attribute.values)
                members.push_back(directory::ObjectPath(connection->host(), member));
            rest = ldap_groups::nextRangeStart(attribute.name);
        }
    };
    // A member list that cannot be read is an empty one.
    connection->Search(request, gather);
    // The first range alone is not the group: a caller would take the
    // members past it for none.
    while (rest) {
        // Copied because `rest` is cleared before the search, and the start is needed again for
        // the progress check.
        const unsigned long first = *rest;
        request.attributes = std::vector<std::string> { "member;range=" + std::to_string(first) + "-*" };
        // A reply without a member attribute does not assign `rest`; the old start would then
        // remain and be taken for a lack of progress instead of the end.
        rest.reset();
        status = connection->Search(request, gather);
        // Asked from 1500, a reply "member;range=1500-2999" sets `rest` to 3000 and the loop goes
        // on; a reply "member;range=0-1499" sets it to 1500 again, which would repeat forever.
        if (!status.failed() && rest && *rest <= first)
            status = { directory::kUnspecifiedFailure, {}, {} }; // no progress: the same range again
        if (status.failed())
            return DirectoryFailure(status);
    }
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
    // Applies one action to a list, a request per member, and gives the message of the first
    // failure or nullopt when all went through. Members changed before the failure stay changed.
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
    // Removal does not begin when an addition failed. A DN in both lists is added and then
    // removed, so it ends outside the group.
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
    // An object name without a readable first RDN fails here, before a connection is opened.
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
    // The object already stands in its new container here, so a failure of this step reports 0
    // without moving it back.
    if (auto failed = FollowMemberships(*connection, dn, *rdn + "," + parent))
        return { 0, std::move(failed), {}, {} };
    return { 1, std::nullopt, {}, {} };
}

// Runs after the move or deletion has succeeded, over the caller's connection. The early return
// for equal names is needed because the changes below would otherwise add and delete the same
// value.
std::optional<std::string> FollowMemberships(
    directory::DirectoryConnection& connection, const std::string& oldDn, const std::string& newDn)
{
    // Moved into the container it was in: it names itself still.
    if (text::EqualsNoCase(oldDn, newDn))
        return std::nullopt;
    directory::SearchRequest request;
    // A group in whatever container may name the object, so the search starts at the root of the
    // naming context, not at the object's container.
    directory::DirectoryStatus status = connection.DefaultNamingContext(request.base);
    if (status.failed())
        return ldap_groups::memberError("updating", "the groups", status);
    // Parentheses, "*" and "\" have a meaning in a filter; unescaped, a DN such as "CN=Ops
    // (EU),DC=x" would break it.
    request.filter = "(member=" + directory::EscapeFilterValue(oldDn) + ")";
    // "1.1" is LDAP's way to ask for no attributes: the entry's DN is enough, and large member
    // lists are not sent along.
    request.attributes = std::vector<std::string> { "1.1" };
    std::vector<std::string> groups;
    // The names are collected first and the groups changed only after the search has ended, so
    // that no change is sent from within its callback.
    status = connection.Search(request, [&](directory::DirectoryEntry& entry) { groups.push_back(entry.dn); });
    if (status.failed())
        return ldap_groups::memberError("updating", "the groups", status);
    for (const std::string& group : groups) {
        // Adding the new name and deleting the old one go in a single call, so that a group is not
        // left between the two with both names or neither.
        std::vector<directory::AttributeChange> changes;
        if (!newDn.empty())
            changes.push_back({ directory::ModifyAction::Add, "member", { newDn } });
        changes.push_back({ directory::ModifyAction::Delete, "member", { oldDn } });
        status = connection.Modify(group, changes);
        // Groups earlier in the list keep their update; this one and those after it still hold the
        // old name.
        if (status.failed())
            return ldap_groups::memberError("updating", group, status);
    }
    return std::nullopt;
}

} // namespace tw::agentlibs::ldap
