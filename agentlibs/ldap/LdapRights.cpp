/*
 * Answers the replication and extended-right exports. The three rights exports share one path:
 * openRights checks the arguments, binds the object and reads its list, the export works on that
 * list in memory, and writeRights puts it back where the export changes it. Since readAcl reports
 * that the property was not found, each of them ends in openRights, and the code after it runs
 * only once readAcl returns a list. Each step reports its failure as a finished LdapOutcome, which
 * the export returns unchanged.
 */
#include "agentlibs/ldap/LdapRights.h"

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "agentlibs/ldap/ExtendedRightEntries.h"
#include "agentlibs/ldap/LdapText.h"
#include "agentlibs/ldap/ObjectBinding.h"

namespace tw::agentlibs::ldap {

namespace ldap_rights {

LdapOutcome stepFailure(std::string_view step, const directory::DirectoryStatus& status)
{
    return { 0, std::string(step) + ": " + directory::FormatDirectoryError(status), {}, {} };
}

// The discretionary list of the object's security descriptor. The directory
// keeps no nTSecurityDescriptor of Active Directory's: the read finds none.
std::optional<ObjectAcl> readAcl(
    const directory::DirectoryConnection& /*connection*/, directory::DirectoryStatus& status)
{
    // The status must be set along with the empty result, since the caller builds its error text
    // from it.
    status = { directory::kPropertyNotFound, {}, {} };
    return std::nullopt;
}

// Puts the changed list back as the object's descriptor and commits it; the
// directory has none to take it.
bool writeAcl(
    directory::DirectoryConnection& /*connection*/, const ObjectAcl& /*acl*/, directory::DirectoryStatus& status)
{
    status = { directory::kPropertyNotFound, {}, {} };
    return false;
}

// An opened object: the connection is kept beside the list so that writing back uses the binding
// the list was read through.
struct ObjectRights {
    std::unique_ptr<directory::DirectoryConnection> connection;
    ObjectAcl acl;
};

// The common start of the three exports: the object bound and its list, or
// the outcome of the step that failed.
std::variant<LdapOutcome, ObjectRights> openRights(
    std::string_view object, std::string_view account, std::string_view rightGuid)
{
    // WhoHasExtendedRight has no account and passes an empty one.
    if (AnyTooLong({ object, account, rightGuid }))
        return LdapOutcome { 0, kArgumentTooLongText, {}, {} };
    directory::DirectoryStatus status;
    auto connection = BindObject(std::string(object), status);
    if (!connection)
        return stepFailure("ADsGetObject failed", status);
    auto acl = readAcl(*connection, status);
    if (!acl)
        return stepFailure("Failed to get security descriptor", status);
    return ObjectRights { std::move(connection), std::move(*acl) };
}

// Gives nullopt when the list was written, so a value means that the export must stop and return
// it.
std::optional<LdapOutcome> writeRights(ObjectRights& rights)
{
    directory::DirectoryStatus status;
    if (!writeAcl(*rights.connection, rights.acl, status))
        return stepFailure("Failed to update security descriptor", status);
    return std::nullopt;
}

} // namespace ldap_rights

LdapOutcome Replicate()
{
    // Code 50 is Win32's ERROR_NOT_SUPPORTED. No connection is opened for this answer.
    return DirectoryFailure({ directory::Win32Result(50), {}, {} });
}

LdapOutcome GrantExtendedRight(std::string_view object, std::string_view account, std::string_view rightGuid, bool deny)
{
    auto opened = ldap_rights::openRights(object, account, rightGuid);
    if (auto* failure = std::get_if<LdapOutcome>(&opened))
        return std::move(*failure);
    auto& rights = std::get<ldap_rights::ObjectRights>(opened);
    // The braces are added here, since entries hold the GUID with braces while callers give it
    // without. The entry goes to the end of the list, and the entries already there are neither
    // moved nor merged with it.
    rights.acl.push_back(ExtendedRightEntry(account, BracedRightGuid(rightGuid), deny));
    if (auto failure = ldap_rights::writeRights(rights))
        return std::move(*failure);
    return { 1, {}, {}, {} };
}

LdapOutcome WhoHasExtendedRight(std::string_view object, std::string_view rightGuid)
{
    auto opened = ldap_rights::openRights(object, {}, rightGuid);
    if (auto* failure = std::get_if<LdapOutcome>(&opened))
        return std::move(*failure);
    RightHolders holders
        = ExtendedRightHolders(std::get<ldap_rights::ObjectRights>(opened).acl, BracedRightGuid(rightGuid));
    // Both lists are set even when they are empty, which tells "no trustees" from a failure, where
    // they are not set. An empty error leaves the caller's buffer untouched.
    return { 1, {}, std::move(holders.granted), std::move(holders.denied) };
}

LdapOutcome RevokeExtendedRight(std::string_view object, std::string_view account, std::string_view rightGuid)
{
    auto opened = ldap_rights::openRights(object, account, rightGuid);
    if (auto* failure = std::get_if<LdapOutcome>(&opened))
        return std::move(*failure);
    auto& rights = std::get<ldap_rights::ObjectRights>(opened);
    // The answer is kept until the list has been written, so a failed write is reported ahead of
    // "not a trustee".
    const bool removed = RemoveExtendedRightEntries(rights.acl, account, BracedRightGuid(rightGuid));
    if (auto failure = ldap_rights::writeRights(rights))
        return std::move(*failure);
    if (!removed)
        return { 0, std::string("The specified user was not a trustee."), {}, {} };
    return { 1, {}, {}, {} };
}

} // namespace tw::agentlibs::ldap
