/*
 * Reports which accounts hold which user rights, and grants or revokes the rights of one account.
 * The listings ask an opened policy for the SIDs that hold a right and turn them into names
 * through a cache that consults the local accounts. The calls for one account go the other way:
 * its name becomes a SID first, and the policy is then read or changed under that SID.
 * SetAccountRights translates the names it is given into internal names, and GetAccountRights
 * translates what it reads into short names.
 */
#include "agentmodule/src/accounts/UserRights.h"

#include <optional>

#include "agentmodule/src/accounts/AccountSids.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/privileges/AccountPolicy.h"
#include "agentmodule/src/privileges/UserRightTable.h"
#include "agentmodule/src/security/SidNameCache.h"

namespace tw::quenra::accounts {
namespace {

using privileges::userRightTable;

constexpr std::uint32_t kAllAccess = 0xF0FFF;
constexpr std::uint32_t kLookupNames = 0x800;
// This is kLookupNames with the bit 0x10 added (0x800 | 0x10 = 0x810), for the one function that
// changes rights.
constexpr std::uint32_t kCreateAndLookup = 0x810;

// The lambda holds accounts by reference, so the returned cache must not outlive them. The callers
// here keep it as a local for the length of one call.
security::SidNameCache namesUnder(const tw::accounts::LocalAccounts& accounts)
{
    return security::SidNameCache([&accounts](const secdesc::Sid& sid) { return accountOfSid(accounts, sid); });
}

std::string key(std::string_view prefix, std::size_t n)
{
    return std::string(prefix) + std::to_string(n);
}

// The SID of the account whose rights are read or set; nullopt with the
// error text when it cannot be found.
std::optional<secdesc::Sid> rightsHolder(
    const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string& error)
{
    std::optional<secdesc::Sid> sid = accountSid(accounts, account);
    // The error is written on failure alone, so the callers clear it beforehand.
    if (!sid)
        error = "Cannot find SID for account " + std::string(account);
    return sid;
}

} // namespace

RightColumns AllUserRights()
{
    // The four vectors run in parallel: index i is the same table row in each, so the four appends
    // have to stay together.
    RightColumns columns;
    for (const auto& row : userRightTable()) {
        columns.rights.emplace_back(row.internalName);
        columns.shortNames.emplace_back(row.shortName);
        columns.descriptions.emplace_back(row.description);
        columns.advanced.emplace_back(row.advanced ? "1" : "0");
    }
    return columns;
}

Records GetKnownRights()
{
    Records records;
    for (const auto& row : userRightTable())
        records.push_back({ std::string(row.internalName),
            { { "short", std::string(row.shortName) }, { "description", std::string(row.description) },
                { "advanced", std::int64_t { row.advanced ? 1 : 0 } } } });
    return records;
}

// A right whose policy does not open, or whose holders cannot be read, still gets its record, with
// "accounts" at 0 and no numbered fields.
Records AllUserRightsFull(const tw::accounts::LocalAccounts& accounts)
{
    // One cache spans the whole table, because the same SID can hold several rights.
    security::SidNameCache names = namesUnder(accounts);
    Records records;
    for (const auto& row : userRightTable()) {
        Record record { { "short_description", std::string(row.shortName) },
            { "long_description", std::string(row.description) },
            { "advanced", std::int64_t { row.advanced ? 1 : 0 } } };
        std::size_t n = 0;
        std::optional<rights::AccountRights> policy;
        if (privileges::openPolicy(nullptr, kAllAccess, policy) == 0) {
            const auto holders = policy->accountsWith(row.internalName);
            if (holders) {
                for (const secdesc::Sid& sid : *holders) {
                    // A SID without a name is skipped before n moves on, so the numbering has no
                    // gaps. With three holders of which the second is unknown, the fields are
                    // account_0 and account_1, and "accounts" is 2.
                    const auto found = names.lookup(sid);
                    if (!found)
                        continue;
                    record.push_back({ key("account_", n), found->name });
                    record.push_back({ key("domain_", n), found->domain });
                    record.push_back({ key("type_", n), found->type });
                    ++n;
                }
            }
        }
        record.push_back({ "accounts", static_cast<std::int64_t>(n) });
        records.push_back({ std::string(row.internalName), std::move(record) });
    }
    return records;
}

// A result of 0 stands for a failed call as well as for a right without named holders, and holders
// is empty in both cases. The right reaches the policy as given, without the translation that
// SetAccountRights does.
std::int64_t EnumerateAccountsWithUserRight(
    const tw::accounts::LocalAccounts& accounts, std::string_view server, std::string_view right, Holders& holders)
{
    holders = {};
    std::optional<rights::AccountRights> policy;
    // The policy takes a C string, and a string_view need not end in a NUL, hence the copy.
    const std::string serverName(server);
    // The policy would read a name with a NUL byte only up to the NUL, as
    // another computer.
    if (!IsPathText(serverName) || privileges::openPolicy(serverName.c_str(), kAllAccess, policy) != 0)
        return 0;
    const auto sids = policy->accountsWith(right);
    if (!sids)
        return 0;
    security::SidNameCache names = namesUnder(accounts);
    std::int64_t count = 0;
    for (const secdesc::Sid& sid : *sids) {
        const auto found = names.lookup(sid);
        if (!found)
            continue;
        holders.domains.push_back(found->domain);
        holders.accounts.push_back(found->name);
        holders.types.push_back(found->type);
        ++count;
    }
    return count;
}

bool GetAccountRights(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    std::vector<std::string>& rights, std::string& error)
{
    rights.clear();
    error.clear();
    std::optional<rights::AccountRights> policy;
    // The policy is opened before the account is looked up, so if both would fail, the policy's
    // error is the one reported.
    if (const std::uint32_t code = privileges::openPolicy(nullptr, kLookupNames, policy); code != 0) {
        error = FormatErrorText(code, "OpenPolicy()").text;
        return false;
    }
    const std::optional<secdesc::Sid> sid = rightsHolder(accounts, account, error);
    if (!sid)
        return false;
    const auto held = policy->rightsOf(*sid);
    if (!held) {
        error = FormatErrorText(static_cast<std::uint32_t>(held.status().code()), "LsaEnumerateAccountRights()").text;
        return false;
    }
    // The list was cleared on entry and is filled last, so a false result leaves it empty.
    for (const std::string& right : *held)
        rights.push_back(privileges::userRightShortName(right));
    return true;
}

bool SetAccountRights(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    const std::vector<std::string>& enable, const std::vector<std::string>& disable, std::string& error)
{
    error.clear();
    std::optional<rights::AccountRights> policy;
    if (privileges::openPolicy(nullptr, kCreateAndLookup, policy) != 0)
        return false;
    const std::optional<secdesc::Sid> sid = rightsHolder(accounts, account, error);
    if (!sid)
        return false;
    // Grants run before revocations, so a right named in both lists ends up revoked. The address
    // of the list tells the two passes apart. The first right that fails ends the call, and
    // nothing here takes back the changes made before it.
    for (const auto* list : { &enable, &disable }) {
        for (const std::string& right : *list) {
            const std::uint32_t code = privileges::setPrivilegeOnAccount(
                *policy, *sid, privileges::userRightInternalName(right), list == &enable);
            if (code != 0) {
                error = FormatErrorText(code, "SetPrivilegeOnAccount()").text;
                return false;
            }
        }
    }
    return true;
}

bool WorldSIDToName(WorldName& world, std::string& error)
{
    world = {};
    error.clear();
    security::SidNameCache names;
    const auto found = names.lookup(secdesc::everyoneSid());
    // A name without a type counts as not found, so a true result comes with a type that is not
    // empty.
    if (!found || found->type.empty()) {
        error = FormatErrorText(1332, "SIDToName").text;
        return false;
    }
    world = { found->domain, found->name, found->type };
    return true;
}

} // namespace tw::quenra::accounts
