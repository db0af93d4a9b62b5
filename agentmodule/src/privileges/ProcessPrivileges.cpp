#include "agentmodule/src/privileges/ProcessPrivileges.h"

#include "platform/privileges/Privileges.h"
#include "platform/winerror/LastErrorCode.h"

namespace tw::quenra::privileges {

bool enablePrivilege(std::string_view name, bool enable)
{
    const auto previous = tw::privileges::setPrivilege(name, enable);
    if (!previous)
        winerror::SetLastError(static_cast<std::uint32_t>(previous.status().code()));
    return previous.isOk();
}

void enableSecurityPrivilege()
{
    // Reading a system list fails by itself when the privilege is missing.
    (void)enablePrivilege("SeSecurityPrivilege", true);
}

} // namespace tw::quenra::privileges
