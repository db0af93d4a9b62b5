#pragma once
// The samba configuration file the project's samba tools are pointed at:
// TARNWELL_SAMBA_CONFIG when it is set, else empty (samba's own default).
// Tests point it at a private smb.conf.

#include <string>

namespace tw::shares {

std::string sambaConfigFromEnvironment();

} // namespace tw::shares
