#include "agentlibs/ldap/LdapRights.h"

#include "agentlibs/ldap/LdapText.h"
#include "agentlibs/ldap/ObjectBinding.h"

namespace tw::agentlibs::ldap {

namespace ldap_rights {

std::string stepError(std::string_view step, const directory::DirectoryStatus& status)
{
    return std::string(step) + ": " + directory::FormatDirectoryError(status);
}

} // namespace ldap_rights

LdapOutcome Replicate()
{
    return { 0, directory::FormatDirectoryError({ directory::Win32Result(50), {}, {} }), {}, {} };
}

LdapOutcome ExtendedRight(std::string_view object, std::string_view account, std::string_view rightGuid)
{
    if (AnyTooLong({ object, account, rightGuid }))
        return { 0, kArgumentTooLongText, {}, {} };
    directory::DirectoryStatus status;
    const auto connection = BindObject(std::string(object), status);
    if (!connection)
        return { 0, ldap_rights::stepError("ADsGetObject failed", status), {}, {} };
    // The directory keeps no nTSecurityDescriptor of Active Directory's.
    return { 0, ldap_rights::stepError("Failed to get security descriptor", { directory::kPropertyNotFound, {}, {} }),
        {}, {} };
}

} // namespace tw::agentlibs::ldap
