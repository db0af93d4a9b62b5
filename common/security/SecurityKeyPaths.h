#pragma once
// Where a machine keeps its security keys: under the machine registry key
// "SOFTWARE\QUENRA\Security Keys\<machine identity>\<sub-key path>".

#include <string>
#include <string_view>

namespace tw::security {

inline constexpr std::string_view kSecurityKeysRoot = "SOFTWARE\\QUENRA\\Security Keys";

// Sub-key paths in use.
inline constexpr std::string_view kConsoleKeys = "KOR\\Management Console";
inline constexpr std::string_view kConsoleDomainKeysPattern = "KOR\\Management Console\\Domain %08X";
inline constexpr std::string_view kKnownDomains = "KOR\\Management Console\\Domains";
inline constexpr std::string_view kServerKeys = "KOR\\Authorization Server";
inline constexpr std::string_view kEnhancedSecurity = "KOR\\Authorization Server\\Enhanced Security";
inline constexpr std::string_view kMaintenanceKeys = "KOR\\Authorization Server\\Enhanced Security\\Maintenance";
inline constexpr std::string_view kInternalKeys = "KOR\\Authorization Server\\Enhanced Security\\Internal";

// "SOFTWARE\QUENRA\Security Keys\<identity>\<subKey>".
inline std::string securityKeyPath(std::string_view identity, std::string_view subKey)
{
    std::string path(kSecurityKeysRoot);
    path += '\\';
    path += identity;
    path += '\\';
    path += subKey;
    return path;
}

} // namespace tw::security
