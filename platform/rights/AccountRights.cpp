/*
 * Keeps the rights of accounts as registry values and answers from them in both directions, by
 * account and by right. Calls that take a right's name check it before they touch the registry.
 * The changes then hold the policy lock until they return, because a grant or removal spans
 * several registry calls. The queries take no lock, and they turn a missing key or an empty result
 * into an error code of their own.
 */
#include "platform/rights/AccountRights.h"

#include <algorithm>
#include <array>

#include "platform/privileges/Privileges.h"
#include "platform/rights/PolicyLock.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::rights {

namespace {

constexpr std::string_view kAccountsKey = "SECURITY\\Policy\\Accounts";
constexpr int kNoSuchPrivilege = 1313;

constexpr std::array<std::string_view, 10> kLogonRights {
    "SeInteractiveLogonRight",
    "SeNetworkLogonRight",
    "SeBatchLogonRight",
    "SeServiceLogonRight",
    "SeRemoteInteractiveLogonRight",
    "SeDenyInteractiveLogonRight",
    "SeDenyNetworkLogonRight",
    "SeDenyBatchLogonRight",
    "SeDenyServiceLogonRight",
    "SeDenyRemoteInteractiveLogonRight",
};

// The subkey's name is the SID text itself, as in SECURITY\Policy\Accounts\S-1-22-1-1000;
// accountsWith relies on this to turn key names back into SIDs.
std::string accountKey(std::string_view sidText)
{
    std::string key(kAccountsKey);
    key += '\\';
    key += sidText;
    return key;
}

Status unknownRight()
{
    return Status::error("A specified privilege does not exist.", kNoSuchPrivilege);
}

} // namespace

AccountRights::AccountRights(registry::Registry machine)
    : m_machine(std::move(machine))
{
}

Result<AccountRights> AccountRights::open(std::string_view server, registry::Registry machine)
{
    if (!server.empty() && !secdesc::isLocalComputerName(server))
        return Status::error("The RPC server is unavailable.", winerror::RPC_S_SERVER_UNAVAILABLE);
    return AccountRights(std::move(machine));
}

bool AccountRights::isKnownRight(std::string_view right)
{
    // Only the presence of a privilege's entry counts here, not what capabilities it holds.
    return privileges::privilegeCapabilities(right).has_value()
        || std::find(kLogonRights.begin(), kLogonRights.end(), right) != kLogonRights.end();
}

Status AccountRights::add(const secdesc::Sid& account, std::string_view right) const
{
    if (!isKnownRight(right))
        return unknownRight();
    const std::string key = accountKey(account.toString());
    // Without the lock, a remove in another process could delete the key between createKey and
    // setDword.
    const Result<UniqueFd> lock = lockPolicy(m_machine);
    if (!lock)
        return lock.status();
    if (Status created = m_machine.createKey(key); !created)
        return created;
    // The name alone records the grant: the queries never look at the number, and a repeated grant
    // sets the same value again.
    return m_machine.setDword(key, right, 1);
}

Status AccountRights::remove(const secdesc::Sid& account, std::string_view right) const
{
    if (!isKnownRight(right))
        return unknownRight();
    const std::string key = accountKey(account.toString());
    // The key goes with its last right: no grant may come between.
    const Result<UniqueFd> lock = lockPolicy(m_machine);
    if (!lock)
        return lock.status();
    Status removed = m_machine.deleteValue(key, right);
    if (!removed)
        return removed.code() == registry::kNotFound ? Status::ok() : removed;
    // A failure to list what is left reaches the caller although the right itself is already gone.
    const auto rest = m_machine.values(key);
    if (rest && rest->empty())
        return m_machine.deleteKey(key);
    return rest.status();
}

Status AccountRights::removeAll(const secdesc::Sid& account) const
{
    const Result<UniqueFd> lock = lockPolicy(m_machine);
    if (!lock)
        return lock.status();
    const Status removed = m_machine.deleteKey(accountKey(account.toString()));
    return removed.code() == registry::kNotFound ? Status::ok() : removed;
}

Result<std::vector<std::string>> AccountRights::rightsOf(const secdesc::Sid& account) const
{
    const auto values = m_machine.values(accountKey(account.toString()));
    if (!values && values.status().code() != registry::kNotFound)
        return values.status();
    std::vector<std::string> rights;
    if (values)
        for (const registry::RegistryValue& value : *values)
            rights.push_back(value.name);
    // A missing key and a key without values get the same answer; an unlocked read can meet the
    // latter while add is between its two steps.
    if (rights.empty())
        return Status::error("The account holds no rights.", static_cast<int>(winerror::ERROR_FILE_NOT_FOUND));
    return rights;
}

Result<std::vector<secdesc::Sid>> AccountRights::accountsWith(std::string_view right) const
{
    // Checked first so that a misspelled name gives 1313 and not the 259 of a right nobody holds.
    if (!isKnownRight(right))
        return unknownRight();
    const auto keys = m_machine.subKeys(kAccountsKey);
    if (!keys && keys.status().code() != registry::kNotFound)
        return keys.status();
    std::vector<secdesc::Sid> holders;
    if (keys)
        for (const std::string& key : *keys) {
            // A subkey whose name does not parse as a SID is passed over, and an account whose
            // value cannot be read counts as not holding the right.
            const auto sid = secdesc::Sid::fromString(key);
            if (sid && m_machine.value(accountKey(key), right))
                holders.push_back(*sid);
        }
    if (holders.empty())
        return Status::error("No more data is available.", static_cast<int>(winerror::ERROR_NO_MORE_ITEMS));
    return holders;
}

} // namespace tw::rights
