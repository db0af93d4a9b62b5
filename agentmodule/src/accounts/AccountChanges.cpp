/*
 * Changes one thing on an existing local account and reports the outcome as 1 or 0, with an error
 * text beside it. A flag change reads the account's record, works out the new flags from a word
 * table and writes them back, while password and name go straight to LocalAccounts. Deletion also
 * has to keep the account's rights in step with the account itself. Each entry function clears the
 * error first, because the shared last step fills it only on failure.
 */
#include "agentmodule/src/accounts/AccountChanges.h"

#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/ErrorText.h"
#include "platform/codec/CharClass.h"
#include "platform/rights/AccountRights.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::accounts {
namespace {

// Words of opposite meaning share one bit; `set` says whether the word raises or lowers it.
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

// Turns a system code into the module's result: code 0 gives 1 and leaves `error` as it was, any
// other code gives 0 and a text that names `context`.
int finish(std::uint32_t code, std::string_view context, std::string& error)
{
    if (code != 0)
        error = FormatErrorText(code, context).text;
    return code == 0 ? 1 : 0;
}

} // namespace

namespace account_changes {

// The SID of the user account of that name; nothing when there is none.
std::optional<secdesc::Sid> userSid(const tw::accounts::LocalAccounts& accounts, std::string_view account)
{
    if (const auto users = accounts.passwd())
        for (const auto& user : *users)
            if (user.name == account)
                return secdesc::userSid(user.uid);
    return std::nullopt;
}

} // namespace account_changes

std::optional<std::uint32_t> flagsAfterWord(std::uint32_t flags, std::string_view word)
{
    // The word must match whole, so row order does not matter. "Disable" adds kDisabled and
    // "enable" masks it out again; the other bits stay, and repeating a word changes nothing.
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
    // The record as read goes along with the new flags, so both come from the same read.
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
    const std::optional<secdesc::Sid> sid = account_changes::userSid(accounts, account);
    // An unknown name still goes to deleteUser, whose own code then supplies the error text.
    if (!sid)
        return finish(codeOf(accounts.deleteUser(account)), "NetUserDel()", error);
    // The rights are held by the SID made from the uid, and the next account
    // created takes the uid again: they go first and come back should the
    // deletion fail, so a failed deletion leaves the account whole.
    const Result<rights::AccountRights> policy = rights::AccountRights::open({});
    if (!policy)
        return finish(codeOf(policy.status()), "NetUserDel()", error);
    const Result<std::vector<std::string>> held = policy->rightsOf(*sid);
    // File not found means here that the account holds no rights, which is no obstacle. Any other
    // failure returns before rights or account have been changed.
    if (!held && held.status().code() != int(winerror::ERROR_FILE_NOT_FOUND))
        return finish(codeOf(held.status()), "NetUserDel()", error);
    // Without rights the policy is not touched: its store need not be writable.
    if (const Status removed = held ? policy->removeAll(*sid) : Status::ok(); !removed)
        return finish(codeOf(removed), "NetUserDel()", error);
    // The status is kept while the rights are put back: results of `add` are dropped, so the
    // caller sees why the deletion failed.
    const Status deleted = accounts.deleteUser(account);
    if (!deleted && held)
        for (const std::string& right : *held)
            (void)policy->add(*sid, right);
    return finish(codeOf(deleted), "NetUserDel()", error);
}

} // namespace tw::quenra::accounts
