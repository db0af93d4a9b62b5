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
    directory::SearchRequest request;
    request.base = dn;
    request.scope = directory::SearchScope::Base;
    request.attributes = std::vector<std::string> { "1.1" };
    status = connection->Search(request, [](directory::DirectoryEntry&) {});
    if (status.failed())
        return nullptr;
    return connection;
}

} // namespace tw::agentlibs::ldap
