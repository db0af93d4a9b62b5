#include "common/security/EnhancedSecuritySettings.h"

#include "common/security/SecurityKeyPaths.h"

namespace tw::security {
namespace {

constexpr std::string_view kEnabledValue = "Enhanced Security Enabled";
constexpr std::string_view kDomainIdValue = "Domain ID";
constexpr std::string_view kDomainNameValue = "Domain Name";

} // namespace

bool SaveEnhancedSecuritySettings(const CSecurityKeyStore& store, std::string_view domainName, std::uint32_t domainId)
{
    const registry::Registry& registry = store.MachineRegistry();
    const std::string path = store.KeyPath(kEnhancedSecurity);
    return registry.createKey(path) && registry.setDword(path, kEnabledValue, 1)
        && registry.setDword(path, kDomainIdValue, domainId)
        && registry.setString(path, kDomainNameValue, domainId == 0 ? kDefaultDomainName : domainName);
}

bool LoadEnhancedSecuritySettings(const CSecurityKeyStore& store, std::string& domainName, std::uint32_t& domainId)
{
    domainName = kDefaultDomainName;
    domainId = 0;
    auto values = store.MachineRegistry().values(store.KeyPath(kEnhancedSecurity));
    if (!values)
        return false;
    bool enabled = false;
    for (const registry::RegistryValue& value : *values) {
        const bool dword = value.type == registry::ValueType::Dword;
        if (value.name == kEnabledValue && dword)
            enabled = value.asDword() != 0;
        else if (value.name == kDomainIdValue && dword)
            domainId = value.asDword();
        else if (value.name == kDomainNameValue && value.type == registry::ValueType::String)
            domainName = value.data;
    }
    return enabled;
}

} // namespace tw::security
