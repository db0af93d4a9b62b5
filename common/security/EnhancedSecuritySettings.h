#pragma once
// The Enhanced Security settings of an authorization server, kept in the
// machine registry under securityKeyPath(identity, kEnhancedSecurity):
//   "Enhanced Security Enabled"  REG_DWORD, 1
//   "Domain ID"                  REG_DWORD
//   "Domain Name"                REG_SZ
// Domain 0 is the default domain, always named kDefaultDomainName. Once
// saved, Enhanced Security stays enabled: nothing switches it off.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/security/SecurityKeyStore.h"

namespace tw::security {

inline constexpr std::string_view kDefaultDomainName = "Default Quenra Domain";

// Writes the three values (domain 0 stores kDefaultDomainName whatever the
// name); true only when all three were written, stopping at the first failure.
[[nodiscard]] bool SaveEnhancedSecuritySettings(
    const CSecurityKeyStore& store, std::string_view domainName, std::uint32_t domainId);

// Whether Enhanced Security is enabled; the domain starts as kDefaultDomainName
// and 0 and takes each stored value that has the right type.
bool LoadEnhancedSecuritySettings(const CSecurityKeyStore& store, std::string& domainName, std::uint32_t& domainId);

} // namespace tw::security
