#pragma once
// The security-key options of the command line, run without the service:
//   -Kn <key text>  store standard key n (n outside 0-9: nothing is done, success)
//   -Rn             delete standard key n (n outside 0-9: failure)
//   -RA             delete standard keys 0-9
// n is read from the text after the letter as the C library reads a decimal
// number (0 when it does not begin with digits). The Enhanced Security
// options (-S...) are not carried out by this server and fail.

#include <string>
#include <string_view>

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

// True when the option was carried out; false is a usage error.
bool RunKeyMaintenance(const security::CSecurityKeyStore& store, std::string_view subKey, const std::string& option,
    const std::string& value);

// True for an Enhanced Security option (-S...).
bool IsEnhancedSecurityOption(const std::string& option);

} // namespace tw::authserver
