#pragma once
// User rights (logon rights and privileges) of accounts, kept in the machine
// registry and reported to whoever asks; nothing on this system enforces
// them (privileges in use are capabilities, see platform/privileges).
//
// Layout in the registry:
//   SECURITY\Policy\Accounts\<SID text>   one key per account holding a right
//     <right name>  dword 1               one value per right held
// An account whose last right goes loses its key.
//
// Failures carry Windows error codes, as the policy calls report them after
// conversion from their status: ERROR_NO_SUCH_PRIVILEGE (1313) for a name that
// is no right, RPC_S_SERVER_UNAVAILABLE (1722) for another computer's policy,
// and the registry's codes otherwise.

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/registry/Registry.h"
#include "platform/security/Sid.h"

namespace tw::rights {

class AccountRights {
public:
    // The policy of `server`: empty, or this computer's name (any case, with
    // or without leading backslashes and domain suffix), gives the local
    // policy in `machine`.
    static Result<AccountRights> open(
        std::string_view server, registry::Registry machine = registry::Registry::localMachine());

    // A privilege name or one of the logon rights, exact case.
    static bool isKnownRight(std::string_view right);

    // Grants a right; granting one already held succeeds.
    Status add(const secdesc::Sid& account, std::string_view right) const;
    // Removes a right; removing one not held succeeds.
    Status remove(const secdesc::Sid& account, std::string_view right) const;
    // Removes every right of an account, as for an account deleted; an
    // account that holds none succeeds.
    Status removeAll(const secdesc::Sid& account) const;
    // The rights of an account in the order granted; ERROR_FILE_NOT_FOUND (2)
    // when it holds none.
    Result<std::vector<std::string>> rightsOf(const secdesc::Sid& account) const;
    // The accounts that hold a right, ordered by SID text; ERROR_NO_MORE_ITEMS
    // (259) when none does.
    Result<std::vector<secdesc::Sid>> accountsWith(std::string_view right) const;

private:
    explicit AccountRights(registry::Registry machine);

    registry::Registry m_machine;
};

} // namespace tw::rights
