#pragma once
// The server's security keys and Enhanced Security domain, as the requests
// read them from the key store of this machine.

#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::authserver {

// The valid keys in slot order: the domain keys ("Internal") or the standard
// keys; the error when the key store cannot be read.
Result<std::vector<std::string>> ValidServerKeys(bool domainKeys);

struct ServerDomain {
    bool enabled = false;
    std::uint32_t id = 0;
    std::string name;
};

// The Enhanced Security settings ("Default Quenra Domain", id 0 when none are stored).
ServerDomain LoadServerDomain();

} // namespace tw::authserver
