#pragma once
// SIDs of the accounts under the accounts root: users S-1-22-1-<uid> and
// groups S-1-22-2-<gid> from its passwd and group files, in the local
// domain; the well-known SIDs as platform/security names them. Accounts of
// the machine's own databases count only when the root is "/".

#include <optional>
#include <string_view>

#include "base/Result.h"
#include "platform/accounts/LocalAccounts.h"
#include "platform/security/Accounts.h"

namespace tw::quenra::accounts {

// "name" or "<computer>\name"; nothing when no account has the name.
std::optional<secdesc::Sid> accountSid(const tw::accounts::LocalAccounts& accounts, std::string_view name);
// Fails with ERROR_NONE_MAPPED (1332) when no account has the SID.
Result<secdesc::Account> accountOfSid(const tw::accounts::LocalAccounts& accounts, const secdesc::Sid& sid);

} // namespace tw::quenra::accounts
