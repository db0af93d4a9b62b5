#pragma once
// Audit policy (stored in the machine registry, not enforced), account
// policy (login.defs PASS_MAX_DAYS and PASS_MIN_DAYS, pwquality.conf
// minlen, pwhistory.conf remember, faillock.conf deny, unlock_time and
// fail_interval, all under the accounts root; force_logoff in the side
// store), the platform version and the security text of a file. Without
// Perl; called under the module lock.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

struct AuditedEvents {
    std::string mode; // "Enabled" or "Disabled"
    std::vector<std::string> names;
    std::vector<std::string> success; // "1" or ""
    std::vector<std::string> failure;
};

bool GetAuditedEvents(std::string_view server, AuditedEvents& events);
bool SetAuditedEvent(std::string_view server, std::string_view event, std::string_view options);
bool SetAuditMode(std::string_view server, std::string_view mode);

// The account policy in the order of GetNTPolicy's outputs: min_passwd_len,
// max_passwd_age, min_passwd_age, force_logoff, password_hist_len (level
// 0), lockout_duration, lockout_observation_window, lockout_threshold
// (level 3). Seconds for ages and times; 4294967295 for never.
struct AccountPolicyValues {
    std::array<std::uint32_t, 8> values {};
    bool level0 = false; // read
    bool level3 = false;
};

AccountPolicyValues ReadAccountPolicy(const tw::accounts::LocalAccounts& accounts);
// 1 or 0; `error` is "None" unless a write fails. A level that could not be
// read is not written.
int SetNTPolicy(const tw::accounts::LocalAccounts& accounts, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, std::string& error);

int GetOSVersion();

// The file's owner, group and POSIX ACL as the module's security text;
// false, with `security` untouched, when the file cannot be read.
bool GetFileSecurity(const tw::accounts::LocalAccounts& accounts, const std::string& path, std::string& security);

} // namespace tw::quenra::accounts
