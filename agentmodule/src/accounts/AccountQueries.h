#pragma once
// The account queries of the module: the fast filtered list of user
// accounts, the machine accounts (names ending "$"), the level-3 details
// and the three dates of named accounts. Without Perl; called under the
// module lock.

#include <cstdint>
#include <string>
#include <vector>

#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/Values.h"
#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

// The words of the account flags ("Disabled, Pwd does not expire, Pwd
// expired"); empty for flags 0.
std::string accountFlagsText(std::uint32_t flags, std::uint32_t passwordExpired);
// The words of machine account flags.
std::string machineFlagsText(std::uint32_t flags);
std::string privText(std::uint32_t priv);
std::string authFlagsText(std::uint32_t authFlags);

// Records (full_name, comment, flags) of the user accounts whose chosen
// field (0 name, 1 full name, 2 comment) equals (exact) or contains one of
// the patterns, compared in lower case; every user account without
// patterns or with another field. Machine accounts are not user accounts.
Records GetAccountsFast(const tw::accounts::LocalAccounts& accounts, const std::vector<std::string>& patterns,
    std::int64_t field, bool exact);

// Records (comment, flags, name, user_id, flags_raw) of the machine
// accounts; a listing that fails writes its error text.
Records GetComputerAccounts(const tw::accounts::LocalAccounts& accounts, std::string& error);

// The 26 keys per account found, stored under the name as given; names not
// found are left out. `rawDates` writes the three dates as "%u".
Records GetAccountInfo(
    const tw::accounts::LocalAccounts& accounts, const std::vector<std::string>& names, bool rawDates);
Records GetAccountDates(const tw::accounts::LocalAccounts& accounts, const std::vector<std::string>& names);

// The time-zone bias in minutes (universal time minus local standard time).
int StandardBiasMinutes();

} // namespace tw::quenra::accounts
