/*
 * Turns the platform's results for account rights into Windows codes and optionals. A caller opens
 * the policy, finds the account's SID and passes both on to change a right; the policy may be used
 * only after openPolicy returned 0, since it is empty otherwise.
 */
#include "agentmodule/src/privileges/AccountPolicy.h"

#include "platform/security/Accounts.h"

namespace tw::quenra::privileges {

namespace {

std::uint32_t codeOf(const Status& status)
{
    return status ? 0 : static_cast<std::uint32_t>(status.code());
}

} // namespace

std::uint32_t openPolicy(const char* server, std::uint32_t, std::optional<rights::AccountRights>& policy)
{
    // Emptied first, so that a failed open does not leave an earlier policy in place.
    policy.reset();
    auto opened = rights::AccountRights::open(server ? server : "");
    if (!opened)
        return codeOf(opened.status());
    policy.emplace(std::move(*opened));
    return 0;
}

std::optional<secdesc::Sid> findAccountSid(const char* systemName, std::string_view accountName)
{
    // Another computer's name ends here, before the lookup, which takes no computer and would
    // answer for this one.
    if (systemName && *systemName && !secdesc::isLocalComputerName(systemName))
        return std::nullopt;
    auto sid = secdesc::lookupName(accountName);
    if (!sid)
        return std::nullopt;
    return *sid;
}

std::uint32_t setPrivilegeOnAccount(
    const rights::AccountRights& policy, const secdesc::Sid& account, std::string_view right, bool grant)
{
    return codeOf(grant ? policy.add(account, right) : policy.remove(account, right));
}

} // namespace tw::quenra::privileges
