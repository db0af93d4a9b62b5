#include "agentmodule/src/accounts/AccountChanges.h"

#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/ErrorText.h"
#include "platform/codec/CharClass.h"

namespace tw::quenra::accounts {
namespace {

struct FlagRow {
    std::string_view word;
    std::uint32_t bit;
    bool set;
};

constexpr FlagRow kFlagWords[] = {
    { "enable", kDisabled, false },
    { "disable", kDisabled, true },
    { "clear_lockout", kLockout, false },
    { "no_password_required", kPasswordNotRequired, true },
    { "no_password_expire", kDontExpirePassword, true },
    { "password_required", kPasswordNotRequired, false },
    { "password_expire", kDontExpirePassword, false },
    { "passwd_cant_change", kPasswordCantChange, true },
    { "passwd_can_change", kPasswordCantChange, false },
};

int finish(std::uint32_t code, std::string_view context, std::string& error)
{
    if (code != 0)
        error = FormatErrorText(code, context).text;
    return code == 0 ? 1 : 0;
}

} // namespace

std::optional<std::uint32_t> flagsAfterWord(std::uint32_t flags, std::string_view word)
{
    for (const FlagRow& row : kFlagWords)
        if (text::EqualsNoCase(word, row.word))
            return row.set ? flags | row.bit : flags & ~row.bit;
    return std::nullopt;
}

int SetAccountFlag(
    const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view word, std::string& error)
{
    error.clear();
    const Result<UserInfo3> info = readUserInfo(accounts, account);
    if (!info)
        return 0;
    const std::optional<std::uint32_t> flags = flagsAfterWord(info->flags, word);
    if (!flags) {
        error = "Unknown flag: " + std::string(word);
        return 0;
    }
    return finish(writeFlags(accounts, *info, *flags), "NetUserSetInfo()", error);
}

int SetAccountPassword(const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view password,
    std::string& error)
{
    error.clear();
    return finish(codeOf(accounts.setPassword(account, password)), "NetUserSetInfo()", error);
}

int SetAccountInfoLevel0(
    const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string_view newName, std::string& error)
{
    error.clear();
    return finish(codeOf(accounts.renameUser(account, newName)), "NetUserSetInfo()", error);
}

int DeleteUserAccount(const tw::accounts::LocalAccounts& accounts, std::string_view account, std::string& error)
{
    error.clear();
    return finish(codeOf(accounts.deleteUser(account)), "NetUserDel()", error);
}

} // namespace tw::quenra::accounts
