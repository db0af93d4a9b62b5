/*
 * Hands out a connection once the DN has parsed, the directory has opened and the object was
 * found, and turns a failed status into an export's outcome.
 */
#include "agentlibs/ldap/ObjectBinding.h"

#include "platform/directory/DistinguishedName.h"

namespace tw::agentlibs::ldap {

std::unique_ptr<directory::DirectoryConnection> BindObject(const std::string& dn, directory::DirectoryStatus& status)
{
    if (!directory::RdnCount(dn)) {
        status = { directory::kBadPathname, {}, {} };
        return nullptr;
    }
    auto connection = directory::DirectoryConnection::Open({}, nullptr, status);
    if (!connection)
        return nullptr;
    // On failure the connection closes on return and `status` alone carries the reason.
    status = connection->CheckObject(dn);
    if (status.failed())
        return nullptr;
    return connection;
}

LdapOutcome DirectoryFailure(const directory::DirectoryStatus& status)
{
    return { 0, directory::FormatDirectoryError(status), {}, {} };
}

} // namespace tw::agentlibs::ldap
