/*
 * Each call builds its own temporary key store object, so these functions keep no state between
 * requests.
 */
#include "authserver/ServerKeys.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"

namespace tw::authserver {

Result<std::vector<std::string>> ValidServerKeys(bool domainKeys)
{
    return security::CSecurityKeyStore().ReadValidKeys(domainKeys ? security::kInternalKeys : security::kServerKeys);
}

ServerDomain LoadServerDomain()
{
    ServerDomain domain;
    // The return value is only the flag; name and id are filled in place.
    domain.enabled = security::LoadEnhancedSecuritySettings(security::CSecurityKeyStore(), domain.name, domain.id);
    return domain;
}

} // namespace tw::authserver
