#pragma once
// The security-key options of the command line, run without the service:
//   -Kn <key text>  store standard key n (n outside 0-9: nothing is done, success)
//   -Rn             delete standard key n (n outside 0-9: failure)
//   -RA             delete standard keys 0-9
// n is read from the text after the letter as the C library reads a decimal
// number (0 when it does not begin with digits). The Enhanced Security
// options (-S...) are EnhancedSecurityMaintenance.h's.

#include <string>
#include <string_view>

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

enum class MaintenanceResult {
    Done, // carried out (or nothing to do)
    UsageError, // the usage text follows
    Failed, // failed with its own message
};

// Done when true, else UsageError.
MaintenanceResult DoneIf(bool done);
// Slot numbers 0-9.
bool IsKeySlot(long slot);
// Deletes the key of the slot; true when the slot holds no key afterwards
// (also when it held none); false when the slot cannot be read.
bool RemoveKey(const security::CSecurityKeyStore& store, std::string_view subKey, unsigned slot);

MaintenanceResult RunKeyMaintenance(const security::CSecurityKeyStore& store, std::string_view subKey,
    const std::string& option, const std::string& value);

} // namespace tw::authserver
