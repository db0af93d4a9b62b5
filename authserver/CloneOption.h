#pragma once
// -SC: clone the Enhanced Security of another authorization server with an
// installation key it generated for cloning. Value "auth-svr:key" (port
// 7250) or "auth-svr:port:key". On success the domain and every maintenance
// and internal key slot are replaced by the source's (slots it lacks are
// emptied) and the process ends with code 0; any failure leaves the reason
// and "Enhanced security keys have NOT been cloned." on the standard output
// and a failed result.

#include <string>

#include "authserver/KeyMaintenance.h"

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

MaintenanceResult CloneEnhancedSecurity(const security::CSecurityKeyStore& store, const std::string& value);

} // namespace tw::authserver
