#pragma once
// What a test reads back from the console's key store, and a key store
// whose domain key cannot be written.

#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tw::connections::testing {

// The valid key of the slot, or "<none>".
inline std::string StoredKey(const security::CSecurityKeyStore& keys, const std::string& subKey, unsigned slot)
{
    std::string key;
    bool valid = false;
    return keys.GetKey(subKey, slot, key, valid) && valid ? key : std::string("<none>");
}

// The known domains as "<id>=<name>" lines, in their order.
inline std::vector<std::string> KnownDomains(const security::CSecurityKeyStore& keys)
{
    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    security::CDomainList(keys.MachineRegistry()).Read(keys.Identity().GetId(), security::kKnownDomains, names, ids);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < ids.size(); ++i)
        lines.push_back(std::to_string(ids[i]) + "=" + names[i]);
    return lines;
}

// Puts a plain file where the registry key of domain 0000002A would go, so
// its keys cannot be written (file permissions do not stop a test run as root).
inline void BlockDomain2AKeys(const security::CSecurityKeyStore& keys)
{
    const std::string parent = keys.KeyPath(security::kConsoleKeys);
    ASSERT_TRUE(keys.MachineRegistry().createKey(parent).isOk());
    const auto folder = keys.MachineRegistry().folderOf(parent);
    ASSERT_TRUE(folder.isOk());
    std::ofstream(*folder / "domain 0000002a") << "in the way";
}

} // namespace tw::connections::testing
