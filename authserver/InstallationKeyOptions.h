#pragma once
// The installation-key options of the command line (-SI, -SS, -SL, -SW).
// `folder` is the server's program folder (where "InstKey<n>.dat" lie).
// Output goes to the standard output; -SI reads its answers from the
// standard input. A slot outside 0-9 does nothing. A maintenance key that
// does not match ends -SI, -SS and -SL as Failed, as a key file that cannot
// be updated ends -SS, -SI and -SW.

#include <string>

#include "authserver/KeyMaintenance.h"

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

// -SIn (interactive) and -SSn (single use, consoles and agents, no expiry).
// Needs maintenance key n; prints the new key's text.
MaintenanceResult GenerateInstallationKey(const security::CSecurityKeyStore& store, const std::string& folder,
    long slot, const std::string& maintenanceKey, bool interactive);

// -SLn: the keys of slot n with their components, uses and expiry; "*"
// marks keys that can no longer be used. Needs maintenance key n.
MaintenanceResult ListInstallationKeys(
    const security::CSecurityKeyStore& store, const std::string& folder, long slot, const std::string& maintenanceKey);

// -SW: removes the key with this shown text (any case) from whichever slot holds it.
MaintenanceResult WithdrawInstallationKey(const std::string& folder, const std::string& keyText);

} // namespace tw::authserver
