#pragma once
// Privileges of the calling thread, held as Linux capabilities.
//
// Each Windows privilege name maps onto a set of capabilities (SeDebugPrivilege
// onto CAP_SYS_PTRACE, SeShutdownPrivilege onto CAP_SYS_BOOT, ...); a few map
// onto none, because every Linux process has what they grant. Enabling a
// privilege raises those of its capabilities that the thread is permitted to
// use into its effective set; disabling lowers them. A known privilege that the
// thread does not hold still succeeds and changes nothing, as an account that
// lacks a privilege still gets success from adjusting its token.
//
// Capabilities belong to one thread (capset(2)): enable a privilege on the
// thread that then makes the privileged call.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Result.h"

namespace tw::privileges {

// The three capability sets of a thread, one bit per capability number.
struct CapabilityState {
    std::uint64_t effective = 0;
    std::uint64_t permitted = 0;
    std::uint64_t inheritable = 0;

    bool operator==(const CapabilityState&) const = default;
};

// The capabilities behind a privilege name (exact case, such as
// "SeDebugPrivilege"); nothing when the name is no privilege.
std::optional<std::uint64_t> privilegeCapabilities(std::string_view name);

// The calling thread's capabilities; fails with a Windows error code.
Result<CapabilityState> currentCapabilities();

// Enables or disables a privilege and gives the state before the change.
// Fails with ERROR_NO_SUCH_PRIVILEGE (1313) for a name that is no privilege,
// or with the Windows code of a failing capget or capset.
Result<CapabilityState> setPrivilege(std::string_view name, bool enable);

// Puts back the effective set of a state that setPrivilege gave (as far as
// the thread is still permitted).
Status restoreCapabilities(const CapabilityState& previous);

} // namespace tw::privileges
