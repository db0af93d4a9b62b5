#pragma once
// Switching privileges of the agent's process for the module's calls.
//
// Privileges are capabilities of the calling thread (platform/privileges);
// the module switches one on for the call that needs it, on the thread that
// then makes the call, under the module lock, and puts the thread's
// capabilities back when the call is over: a script that runs with a
// capability off finds it off again after every call, whatever its outcome.

#include <cstdint>
#include <string_view>

#include "base/Result.h"
#include "platform/privileges/Privileges.h"

namespace tw::quenra::privileges {

// A privilege such as "SeDebugPrivilege" enabled while the object lives, on
// the thread that made it; lives on that thread.
class EnabledPrivilege {
public:
    // Enables the privilege; where that fails, sets the calling thread's
    // last error to the code of error().
    explicit EnabledPrivilege(std::string_view name);
    // Puts back the capabilities the thread had before, where the switch was
    // made.
    ~EnabledPrivilege();
    EnabledPrivilege(const EnabledPrivilege&) = delete;
    EnabledPrivilege& operator=(const EnabledPrivilege&) = delete;

    // True when the switch was made, also for a known privilege the process
    // does not hold; false for an unknown name or a failing capability call.
    bool enabled() const;
    // The Windows code of the failed switch; 0 when it was made.
    std::uint32_t error() const;

private:
    Result<tw::privileges::CapabilityState> m_previous;
};

// Enables "SeSecurityPrivilege" so that system lists can be read; its callers
// go on whatever happens.
EnabledPrivilege enableSecurityPrivilege();

} // namespace tw::quenra::privileges
