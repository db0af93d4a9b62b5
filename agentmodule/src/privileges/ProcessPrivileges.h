#pragma once
// Switching privileges of the agent's process for the module's calls.
//
// Privileges are capabilities of the calling thread (platform/privileges);
// the module switches them on the thread that then makes the privileged call,
// under the module lock.

#include <string_view>

namespace tw::quenra::privileges {

// Enables or disables a privilege such as "SeDebugPrivilege". True when the
// switch was made, also for a known privilege the process does not hold;
// false, with the calling thread's last error set, for an unknown name or a
// failing capability call.
bool enablePrivilege(std::string_view name, bool enable);

// Enables "SeSecurityPrivilege" so that system lists can be read; its callers
// go on whatever happens.
void enableSecurityPrivilege();

} // namespace tw::quenra::privileges
