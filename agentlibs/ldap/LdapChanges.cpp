/*
 * Creates, deletes and changes directory objects, one connection per call. Each function checks
 * the lengths of its arguments, binds the object or container it works on, sends its requests and
 * turns the first failing status into an outcome with result 0. Deleting has a second stage, in
 * which the groups that still name the object are updated through FollowMemberships. Steps already
 * carried out are not undone when a later one fails.
 */
#include "agentlibs/ldap/LdapChanges.h"

#include "agentlibs/ldap/LdapGroups.h"
#include "agentlibs/ldap/LdapText.h"
#include "agentlibs/ldap/ObjectBinding.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::ldap {

namespace ldap_changes {

using directory::DirectoryStatus;

// Lets the parallel lists of a caller differ in length: the names or fields set the count, a
// missing partner reads as empty and surplus partners are ignored.
std::string entryAt(const std::vector<std::string>& list, std::size_t index)
{
    return index < list.size() ? list[index] : std::string();
}

LdapOutcome success()
{
    return { 1, std::nullopt, {}, {} };
}

// The change of an action, compared ignoring case; anything unknown appends.
directory::ModifyAction actionOf(std::string_view action)
{
    // An empty action, which is what a missing one reads as, matches none of the three words and
    // so ends as Add.
    if (text::EqualsNoCase(action, "clear"))
        return directory::ModifyAction::Clear;
    if (text::EqualsNoCase(action, "update"))
        return directory::ModifyAction::Replace;
    if (text::EqualsNoCase(action, "delete"))
        return directory::ModifyAction::Delete;
    return directory::ModifyAction::Add;
}

} // namespace ldap_changes

LdapOutcome CreateObject(std::string_view container, std::string_view commonName, std::string_view objectClass,
    std::string_view accountName, const std::vector<std::string>& names, const std::vector<std::string>& values)
{
    using namespace ldap_changes;
    if (AnyTooLong({ container, commonName, objectClass, accountName }) || AnyTooLong(names) || AnyTooLong(values))
        return { 0, kArgumentTooLongText, {}, {} };
    DirectoryStatus status;
    // The container is bound, not the new object, which does not exist yet.
    const auto connection = BindObject(std::string(container), status);
    if (!connection)
        return DirectoryFailure(status);
    std::vector<directory::DirectoryAttribute> attributes { { "objectClass", { std::string(objectClass) } } };
    if (!accountName.empty())
        attributes.push_back({ "sAMAccountName", { std::string(accountName) } });
    bool namesCn = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        attributes.push_back({ names[i], { entryAt(values, i) } });
        // A "cn" given by the caller, in whatever case, suppresses the one added below; otherwise
        // the request would carry the attribute twice.
        namesCn = namesCn || text::EqualsNoCase(names[i], "cn");
    }
    // The directory keeps the naming value as an attribute too.
    if (!namesCn)
        attributes.push_back({ "cn", { std::string(commonName) } });
    // Only the common name is escaped, so that the comma in "Doe, John" does not begin another
    // RDN; the container is already a DN and its commas must keep their meaning.
    const std::string dn = "CN=" + directory::EscapeDnValue(commonName) + "," + std::string(container);
    status = connection->Add(dn, attributes);
    return status.failed() ? DirectoryFailure(status) : success();
}

LdapOutcome DeleteChild(std::string_view container, std::string_view relativeName)
{
    using namespace ldap_changes;
    if (AnyTooLong({ container, relativeName }))
        return { 0, kArgumentTooLongText, {}, {} };
    // With "CN=a,OU=b" the count is 2 and the call is refused; joined to the container it would
    // name an object deeper than a direct child. A text that yields no count is refused as well.
    if (directory::RdnCount(relativeName) != 1U)
        return { 0, "Not a relative name: " + std::string(relativeName), {}, {} };
    DirectoryStatus status;
    const auto connection = BindObject(std::string(container), status);
    if (!connection)
        return DirectoryFailure(status);
    const std::string dn = std::string(relativeName) + "," + std::string(container);
    status = connection->Delete(dn);
    if (status.failed())
        return DirectoryFailure(status);
    // The object is already gone here, so a result of 0 with an "Error updating" text does not
    // mean that it still exists. The empty new name asks for the old one to be removed without a
    // replacement.
    if (auto failed = FollowMemberships(*connection, dn, {}))
        return { 0, std::move(failed), {}, {} };
    return success();
}

LdapOutcome ModifyObject(ModifyKind kind, std::string_view object, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& actions)
{
    using namespace ldap_changes;
    if (AnyTooLong({ object }) || AnyTooLong(fields) || AnyTooLong(values) || AnyTooLong(actions))
        return { 0, kArgumentTooLongText, {}, {} };
    DirectoryStatus status;
    const std::string dn(object);
    const auto connection = BindObject(dn, status);
    if (!connection)
        return DirectoryFailure(status);
    // The first failure returns at once: the fields before it stay changed and those after it are
    // not tried.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // An empty list (two NULs) reads as one empty field: nothing to change.
        if (fields[i].empty())
            continue;
        const std::string action = entryAt(actions, i);
        const std::string value = entryAt(values, i);
        // The action is compared ignoring case but the field name exactly, so "Password" goes on
        // as an ordinary attribute. For ModifyKind::Object even "password" does.
        if (kind == ModifyKind::User && text::EqualsNoCase(action, "update") && fields[i] == "password") {
            status = connection->SetPassword(dn, value);
            // The inner cut limits the directory's text, the outer one the whole message with its
            // prefix.
            if (status.failed())
                return { 0,
                    text::CutAtCharacter("Setting password: "
                            + text::CutAtCharacter(directory::FormatDirectoryError(status), kPasswordErrorRoom),
                        kErrorRoom),
                    {}, {} };
            continue;
        }
        const directory::ModifyAction change = actionOf(action);
        // Clear takes no value, so the caller's is dropped; the other changes pass exactly one,
        // which may be empty.
        status = connection->Modify(dn, change, fields[i],
            change == directory::ModifyAction::Clear ? std::vector<std::string>() : std::vector<std::string> { value });
        if (status.failed())
            return DirectoryFailure(status);
    }
    return success();
}

} // namespace tw::agentlibs::ldap
