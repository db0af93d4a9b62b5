#include "authserver/ServerKeys.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"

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
