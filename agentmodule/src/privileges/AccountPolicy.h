#pragma once
// The policy routines behind the module's user-rights functions: open the
// policy of a computer, find an account's SID, grant or remove one right.
// Statuses are Windows error codes, 0 for success, which the callers turn
// into error texts.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/rights/AccountRights.h"
#include "platform/security/Sid.h"

namespace tw::quenra::privileges {

// Opens the policy of `server` (null or empty for this computer) into
// `policy`. The desired access is not checked here: the stored rights are
// only as writable as the machine registry is for this process.
std::uint32_t openPolicy(const char* server, std::uint32_t desiredAccess, std::optional<rights::AccountRights>& policy);

// The SID of an account on `systemName` (null for this computer); nothing
// when the account is not found or the system is another computer.
std::optional<secdesc::Sid> findAccountSid(const char* systemName, std::string_view accountName);

// Grants the one right when `grant` is set, else removes it.
std::uint32_t setPrivilegeOnAccount(
    const rights::AccountRights& policy, const secdesc::Sid& account, std::string_view right, bool grant);

} // namespace tw::quenra::privileges
