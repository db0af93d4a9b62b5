#pragma once
// Single changes of an existing account: a flag named by a word, the
// password, the name, the whole account. Each returns the system-style
// status code (0 for success) and, where the function has one, fills its
// error text. Without Perl; called under the module lock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

// The flags after the word's change ("enable", "disable", "clear_lockout",
// ...; case ignored, whole word); nothing for a word not in the table.
std::optional<std::uint32_t> flagsAfterWord(std::uint32_t flags, std::string_view word);

// 1 or 0. A read that fails leaves the error empty; a word not in the
// table gives 0 and "Unknown flag: <word>".
int SetAccountFlag(
    const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view word, std::string& error);
int SetAccountPassword(const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view password,
    std::string& error);
int SetAccountInfoLevel0(const tw::accounts::LocalAccounts& accounts, std::string_view account,
    std::string_view newName, std::string& error);
int DeleteUserAccount(const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string& error);

} // namespace tw::quenra::accounts
