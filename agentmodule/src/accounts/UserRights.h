#pragma once
// User rights of accounts: the known rights, their holders, the rights of
// one account, granting and revoking, and the world group's name. Rights
// are stored by SID in the machine registry (platform/rights) and reported,
// not enforced. Without Perl; called under the module lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

struct RightColumns {
    std::vector<std::string> rights;
    std::vector<std::string> shortNames;
    std::vector<std::string> descriptions;
    std::vector<std::string> advanced; // "1" or "0"
};

RightColumns AllUserRights();
Records GetKnownRights();
Records AllUserRightsFull(const tw::accounts::LocalAccounts& accounts);

struct Holders {
    std::vector<std::string> domains;
    std::vector<std::string> accounts;
    std::vector<std::string> types;
};
// The number of holders stored.
std::int64_t EnumerateAccountsWithUserRight(
    const tw::accounts::LocalAccounts& accounts, std::string_view server, std::string_view right, Holders& holders);

bool GetAccountRights(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    std::vector<std::string>& rights, std::string& error);
bool SetAccountRights(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    const std::vector<std::string>& enable, const std::vector<std::string>& disable, std::string& error);

struct WorldName {
    std::string domain;
    std::string name;
    std::string type;
};
bool WorldSIDToName(WorldName& world, std::string& error);

} // namespace tw::quenra::accounts
