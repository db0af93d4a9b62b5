#pragma once
// CDomainList: the console's list of known security domains. Each domain is
// one REG_SZ value of securityKeyPath(identity, sub-key path), named by the
// domain id as eight lower-case hexadecimal digits ("%08x") and holding the
// domain's name. Reading takes only REG_SZ values whose whole name is one to
// eight hexadecimal digits; anything else in the key is ignored.
// Safe to use from several threads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace tw::security {

class CDomainList {
public:
    explicit CDomainList(registry::Registry registry = registry::Registry::localMachine());

    // The known domains in enumeration order; false when the key cannot be read.
    bool Read(std::string_view identity, std::string_view subKey, std::vector<std::string>& names,
        std::vector<std::uint32_t>& ids) const;
    // Adds or renames a domain, creating the key when missing.
    bool Write(std::string_view identity, std::string_view subKey, std::string_view name, std::uint32_t id) const;
    bool Remove(std::string_view identity, std::string_view subKey, std::uint32_t id) const;

    // `pattern` with its one "%08X" replaced by the id in upper-case hex:
    // "KOR\Management Console\Domain 0000002A" for kConsoleDomainKeysPattern and 42.
    static std::string FormatSubKey(std::string_view pattern, std::uint32_t id);

private:
    registry::Registry m_registry;
};

} // namespace tw::security
