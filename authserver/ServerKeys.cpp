#include "ServerKeys.h"

#include "EnhancedSecuritySettings.h"
#include "SecurityKeyPaths.h"
#include "SecurityKeyStore.h"

namespace tw::authserver {

std::vector<std::string> ValidServerKeys(bool domainKeys)
{
    std::vector<std::string> keys;
    security::CSecurityKeyStore().GetValidKeys(domainKeys ? security::kInternalKeys : security::kServerKeys, keys);
    return keys;
}

ServerDomain LoadServerDomain()
{
    ServerDomain domain;
    domain.enabled = security::LoadEnhancedSecuritySettings(security::CSecurityKeyStore(), domain.name, domain.id);
    return domain;
}

} // namespace tw::authserver
