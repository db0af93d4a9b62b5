/*
 * Reads the environment on each call; unset and empty variables give the same result.
 */
#include "platform/shares/SambaConfig.h"

#include <cstdlib>

namespace tw::shares {

std::string sambaConfigFromEnvironment()
{
    const char* config = std::getenv("TARNWELL_SAMBA_CONFIG");
    return config != nullptr ? config : "";
}

} // namespace tw::shares
