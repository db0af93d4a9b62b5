/*
 * Converts a script's value name to UTF-8, unless that changes it and the key holds the given
 * bytes.
 */
#include "agentmodule/src/registry/ValueName.h"

#include "agentmodule/src/core/AnsiText.h"

namespace tw::quenra::registry {

std::string StoredValueName(const RegistryKey& key, std::string_view given)
{
    std::string utf8 = AnsiToUtf8(given);
    if (utf8 != given && key.registry.value(key.path, given))
        return std::string(given);
    return utf8;
}

} // namespace tw::quenra::registry
