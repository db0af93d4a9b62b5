#pragma once
// The local accounts under an accounts root: read from passwd, shadow,
// group, the login records and the side store; changed only through the
// shadow-utils tools run from argument vectors (useradd, usermod, userdel,
// gpasswd, chpasswd, chage, faillock), with --prefix or --root when the root
// is not "/". A group reaches a tool as its gid in digits, or as its name
// only where the tool reads no name as a gid. Every change checks its names
// (checkAccountName) and that the account exists before a tool runs.
// Passwords reach chpasswd on its standard input, never its arguments.
//
// Failures carry Windows error codes (AccountErrors.h); a tool's exit
// status becomes one: 1 access denied, 2 and 3 invalid parameter, 6 the
// caller's not-found code, 9 account exists, others a general failure.
//
// Not thread-safe against concurrent changes; the module calls it under its
// lock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/accounts/AccountFiles.h"
#include "platform/accounts/AccountsRoot.h"
#include "platform/accounts/LoginRecords.h"
#include "platform/accounts/SideStore.h"

namespace tw::accounts {

struct LockoutPolicy {
    std::int64_t deny = 3; // failures that lock; 0 never locks
    std::int64_t unlockTime = 600; // seconds; 0 stays locked
    std::int64_t failInterval = 900; // seconds
};

struct UserAccount {
    PasswdEntry passwd;
    std::optional<ShadowEntry> shadow; // nothing when shadow is unreadable or lacks the account
    SideValues side;
    bool admin = false; // uid 0 or a member of "sudo"
    FailTally tally;
    bool lockedOut = false;
    LoginHistory history; // with lastlog's last logon where it is later

    bool locked() const { return shadow && !shadow->hash.empty() && shadow->hash.front() == '!'; }
    bool expired(std::int64_t today) const { return shadow && shadow->expire && *shadow->expire <= today; }
    bool mustChange() const { return shadow && shadow->lastChange && *shadow->lastChange == 0; }
    bool passwordNeverExpires() const;
};

struct NewUser {
    std::string name;
    std::string password; // empty: none set (the account stays locked)
    std::string gecos;
    std::string home; // empty: the tool's default
    std::optional<std::uint32_t> primaryGroup;
    std::optional<std::int64_t> expire; // days since 1970; -1 never
    std::optional<std::int64_t> maximumAge; // days; -1 never
    bool mustChange = false;
    bool lock = false;
    SideValues side;
};

struct UserChanges {
    std::optional<std::string> gecos;
    std::optional<std::string> home;
    std::optional<std::uint32_t> primaryGroup;
};

class LocalAccounts {
public:
    explicit LocalAccounts(AccountsRoot root = AccountsRoot::fromEnvironment());

    const AccountsRoot& root() const { return m_root; }
    std::int64_t today() const;

    Result<std::vector<PasswdEntry>> passwd() const;
    Result<std::vector<GroupEntry>> groups() const;
    // Empty when shadow cannot be read.
    std::vector<ShadowEntry> shadow() const;
    LockoutPolicy lockoutPolicy() const;

    // Every account, in passwd's order; `withHistory` adds the login records.
    Result<std::vector<UserAccount>> users(bool withHistory) const;
    // One account with everything; kUserNotFound when there is none.
    Result<UserAccount> user(std::string_view name) const;

    Status createUser(const NewUser& user) const;
    Status deleteUser(std::string_view name) const;
    Status renameUser(std::string_view name, std::string_view newName) const;
    Status setPassword(std::string_view name, std::string_view password) const;
    // Locks the password, or unlocks it and lifts an expiry that has passed;
    // the unlock fails as shadow's read does when shadow cannot be read.
    Status setDisabled(std::string_view name, bool disabled) const;
    // Resets the failed-logon tally; fails as access denied when the
    // caller may not write it.
    Status clearLockout(std::string_view name) const;
    // Days; -1 removes the limit.
    Status setMaximumAge(std::string_view name, std::int64_t days) const;
    Status setExpiry(std::string_view name, std::int64_t days) const;
    Status setMustChange(std::string_view name, bool mustChange) const;
    Status modify(std::string_view name, const UserChanges& changes) const;
    Status setSideValues(std::string_view name, const SideValues& values) const;
    Status addToGroup(std::string_view user, std::string_view group) const;
    // kMembersPrimaryGroup for the user's primary group.
    Status removeFromGroup(std::string_view user, std::string_view group) const;

    // A settings file under the root, and its change: only the keys given
    // are set, every other line is kept; changes from several processes at
    // once are all kept.
    Result<std::string> readSettings(std::string_view relative) const;
    Status writeSettings(std::string_view relative, SettingsSyntax syntax,
        const std::vector<std::pair<std::string, std::string>>& settings) const;

    // Side-store entries under any key, such as settings of no account.
    SideValues sideValues(std::string_view key) const;
    Status setSideEntry(std::string_view key, const SideValues& values) const;

private:
    std::vector<std::string> prefixed(std::string tool, bool chroot) const;
    Status run(const std::vector<std::string>& argv, int notFound, std::string_view input = {}) const;
    Status existing(std::string_view name) const;
    // gpasswd's `change` ("-a" adds, "-d" removes) of `user` in `group`.
    Status changeMembership(const char* change, std::string_view user, std::string_view group) const;
    std::filesystem::path tallyFolder() const;
    // Gives the failed-logon tally of `name` to `newName` (one there that
    // `name` has none to replace goes); an empty `newName` removes it.
    Status moveTally(std::string_view name, std::string_view newName) const;

    AccountsRoot m_root;
    SideStore m_side;
};

} // namespace tw::accounts
