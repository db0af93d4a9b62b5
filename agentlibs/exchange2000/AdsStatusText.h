#pragma once
// The status text of a directory result as the Exchange library reports it.
// Pure and thread-safe.

#include <string>

#include "platform/directory/DirectoryStatus.h"

namespace tw::agentlibs::exchange2000 {

// "Success" for a result that is not negative. Otherwise the directory
// layer's own words when it has them, else the text of the code from the
// library's table of directory codes, else the system's message (as it
// comes, line end included), else "Error code = XXXXXXXX"; a server's
// diagnostic replaces the whole as "Provider: LDAP Provider, Error: <text>".
std::string AdsStatusText(const directory::DirectoryStatus& status);

} // namespace tw::agentlibs::exchange2000
