/*
 * Ties a privilege switch to an object's life. The constructor keeps either the earlier
 * capabilities or the failure in one result, and that result decides what the queries answer and
 * whether the destructor restores anything.
 */
#include "agentmodule/src/privileges/ProcessPrivileges.h"

#include "platform/winerror/LastErrorCode.h"

namespace tw::quenra::privileges {

EnabledPrivilege::EnabledPrivilege(std::string_view name)
    : m_previous(tw::privileges::setPrivilege(name, true))
{
    if (!m_previous)
        winerror::SetLastError(error());
}

EnabledPrivilege::~EnabledPrivilege()
{
    // A failed switch has no earlier state to restore. Nested objects must end in reverse order,
    // or an outer state is overwritten by an inner one.
    if (m_previous)
        (void)tw::privileges::restoreCapabilities(m_previous.value());
}

bool EnabledPrivilege::enabled() const
{
    return m_previous.isOk();
}

std::uint32_t EnabledPrivilege::error() const
{
    return m_previous ? 0 : static_cast<std::uint32_t>(m_previous.status().code());
}

// The caller must keep the returned object: when it is discarded, its destructor puts the
// capabilities back at once.
EnabledPrivilege enableSecurityPrivilege()
{
    // Reading a system list fails by itself when the privilege is missing.
    return EnabledPrivilege("SeSecurityPrivilege");
}

} // namespace tw::quenra::privileges
