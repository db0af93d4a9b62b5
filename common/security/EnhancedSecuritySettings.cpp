/*
 * Saves and loads three registry values that together describe the domain of a server. Saving
 * takes a snapshot first, writes the values in a chain that stops at the first failure, and then
 * uses the snapshot to undo a partial write. Loading begins with defaults and overwrites them
 * value by value.
 */
#include "common/security/EnhancedSecuritySettings.h"

#include "common/security/SecurityKeyPaths.h"

#include <algorithm>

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
    // The settings as they were go back should a later value fail, so a
    // failed save never leaves enhanced security enabled for half a domain.
    const bool existed = registry.keyExists(path);
    // Both the existence test and the snapshot must come before createKey, which would otherwise
    // hide that the key was new.
    const auto before = registry.values(path);
    const bool saved = registry.createKey(path) && registry.setDword(path, kEnabledValue, 1)
        && registry.setDword(path, kDomainIdValue, domainId)
        && registry.setString(path, kDomainNameValue, domainId == 0 ? kDefaultDomainName : domainName);
    if (saved)
        return true;
    // A key that this call created is removed whole; in an older key only the three values are
    // touched.
    if (!existed)
        (void)registry.deleteKey(path, false);
    else if (before)
        for (const std::string_view name : { kEnabledValue, kDomainIdValue, kDomainNameValue }) {
            // A value found in the snapshot goes back with its old type and data; one that was
            // absent before is deleted.
            const auto old = std::find_if(before->begin(), before->end(),
                [&](const registry::RegistryValue& value) { return value.name == name; });
            if (old != before->end())
                (void)registry.setValue(path, *old);
            else
                (void)registry.deleteValue(path, name);
        }
    return false;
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
        // A value of the wrong type is skipped, so its default stays.
        const bool dword = value.type == registry::ValueType::Dword;
        if (value.name == kEnabledValue && dword)
            enabled = value.asDword() != 0;
        else if (value.name == kDomainIdValue && dword)
            domainId = value.asDword();
        else if (value.name == kDomainNameValue && value.type == registry::ValueType::String)
            domainName = value.data;
    }
    // The domain outputs are filled from the stored values even when this is false.
    return enabled;
}

} // namespace tw::security
