#pragma once
// A local account seen as the system's level-3 user information, and the
// write of a changed record back onto the account.
//
// Reading: user_id is the uid, primary_group_id the gid, full_name the
// first GECOS field; the flags hold 0x1 and 0x200 (0x1000 for a machine
// account, whose name ends "$"), 0x2 for a locked password or an expired
// account, 0x10 for a faillock tally at the limit, 0x20 for an empty
// password or the side store's no-password mark, 0x40 for its can't-change
// mark, 0x10000 for a password without a maximum age; priv is 2 (Admin) for
// uid 0 and members of "sudo", else 1. Dates are seconds since 1970, with
// 4294967295 for an account that never expires; what the files cannot hold
// comes from the side store.
//
// Writing: fields go to the tools (expiry, the "must change" mark, primary
// group, full name, home folder, password) or to the side store (the
// texts the files cannot hold, country, code page, max storage). Every
// value is checked before anything is changed; a value the files cannot
// hold gives ERROR_INVALID_PARAMETER (87) with the index of its field in
// the level-3 parameter table.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "agentmodule/src/core/TimeText.h"
#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

// "Never" in the account and policy fields counted in seconds.
inline constexpr std::uint32_t kNever = 0xFFFFFFFFu;
// The seconds of a day, for the fields the account files count in days.
inline constexpr std::int64_t kSecondsPerDay = 86400;

enum AccountFlag : std::uint32_t {
    kScript = 0x1,
    kDisabled = 0x2,
    kHomeDirRequired = 0x8,
    kLockout = 0x10,
    kPasswordNotRequired = 0x20,
    kPasswordCantChange = 0x40,
    kNormalAccount = 0x200,
    kWorkstationTrust = 0x1000,
    kDontExpirePassword = 0x10000,
};

struct UserInfo3 {
    std::string name;
    std::string password; // set only to change it
    std::uint32_t passwordAge = 0;
    std::uint32_t priv = 1;
    std::string homeDir;
    std::string comment;
    std::uint32_t flags = 0;
    std::string scriptPath;
    std::uint32_t authFlags = 0;
    std::string fullName;
    std::string usrComment;
    std::string workstations;
    std::uint32_t lastLogon = 0;
    std::uint32_t lastLogoff = 0;
    std::uint32_t acctExpires = kNever;
    std::uint32_t maxStorage = kNever;
    std::uint32_t unitsPerWeek = 168;
    std::optional<LogonHours> logonHours;
    std::uint32_t badPwCount = 0;
    std::uint32_t numLogons = 0;
    std::string logonServer;
    std::uint32_t countryCode = 0;
    std::uint32_t codePage = 0;
    std::uint32_t userId = 0;
    std::uint32_t primaryGroupId = 0;
    std::string profile;
    std::string homeDirDrive;
    std::uint32_t passwordExpired = 0;

    bool operator==(const UserInfo3&) const = default;
};

// The bytes a full name and a home folder cannot hold: the account files'
// separators and line ends, and NUL, at which the tools would end the
// argument that carries the text.
inline constexpr std::string_view kNotInFullName(":,\n\r\0", 5);
inline constexpr std::string_view kNotInHomeFolder(":\n\r\0", 4);

// Parameter indexes of the level-3 record (87 reports them).
enum UserInfoParameter : int {
    kParamPassword = 3,
    kParamHomeDir = 6,
    kParamFullName = 11,
    kParamAcctExpires = 17,
    kParamPrimaryGroupId = 27,
};

UserInfo3 userInfoOf(const tw::accounts::UserAccount& account, std::int64_t now);

// The level-3 record of an account; the failure's code is the system's.
Result<UserInfo3> readUserInfo(const tw::accounts::LocalAccounts& accounts, std::string_view name);

struct WriteOutcome {
    std::uint32_t code = 0; // 0 for success
    int parameter = -1; // with code 87
};

// The record's fields the side store keeps, under their keys: a field not
// set (a number of 0, or kNever for the storage) as an empty text.
tw::accounts::SideValues recordSideValues(const UserInfo3& info);

// Writes what differs between `before` (as read) and `after`.
WriteOutcome writeUserInfo(
    const tw::accounts::LocalAccounts& accounts, const UserInfo3& before, const UserInfo3& after);

// Writes the flag bits that differ (level 1008): 0x2 locks or unlocks, 0x10
// cleared resets the tally, 0x10000 sets the maximum age (none, or
// PASS_MAX_DAYS of login.defs, 42 days when it gives none), 0x20 and 0x40
// go to the side store. Other bits cannot change.
std::uint32_t writeFlags(const tw::accounts::LocalAccounts& accounts, const UserInfo3& before, std::uint32_t flags);

// The status code of a failure as the module reports it.
std::uint32_t codeOf(const Status& status);

} // namespace tw::quenra::accounts
