#pragma once
// Account creation at levels 1 and 3, the change of named level-3 fields
// and the "must change the password" mark. Without Perl; called under the
// module lock. Each returns 1 or 0 as the module's functions do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

struct Level1Account {
    std::string username;
    std::string password;
    std::string homeDirectory;
    std::string scriptPath;
    std::string comment;
    std::string accountType;
    std::vector<std::string> flags;
};

// The flags of a new account from its words (contained, case ignored):
// 0x1, plus the flag words' bits found in `flags` and the type words' bits
// found in `types` (level 1), or every word's bit found in `flags` (level 3,
// with `types` empty and `typesInFlags` set).
std::uint32_t newAccountFlags(const std::vector<std::string>& flags, std::string_view types, bool typesInFlags);

// The parameter-name text of a level-3 index; "unknown (<index>)" outside 0 to 30.
std::string parameterName(int index);

int CreateUserAccountLevel1(const tw::accounts::LocalAccounts& accounts, const Level1Account& account);
int CreateUserAccountLevel3(const tw::accounts::LocalAccounts& accounts, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& flags, std::string& error);
int SetAccountInfoLevel3(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    const std::vector<std::string>& fields, const std::vector<std::string>& values, std::string& error);
int SetPasswordPreexpired(
    const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view flag, std::string& error);

} // namespace tw::quenra::accounts
