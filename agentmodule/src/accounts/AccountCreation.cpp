/*
 * Creates local accounts from level-1 or level-3 input and changes named level-3 fields of
 * existing ones. Both creation paths fill a UserInfo3 record, compute the flags apart from it and
 * meet in one routine that validates the values and builds the NewUser. Changes instead read the
 * present record, alter a copy and hand both to writeUserInfo. Named fields go through one
 * table-driven step, which differs between creation and change only in which names it accepts.
 */
#include "agentmodule/src/accounts/AccountCreation.h"

#include <algorithm>
#include <array>

#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/ErrorText.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/accounts/AccountErrors.h"

namespace tw::quenra::accounts {
namespace {

using tw::accounts::LocalAccounts;

// `type` marks words for the kind of account; these are looked up in a separate text at level 1
// and among the flags at level 3.
struct WordBit {
    std::string_view word;
    std::uint32_t bit;
    bool type;
};

constexpr WordBit kWords[] = {
    { "disable", kDisabled, false },
    { "passwd_notreqd", kPasswordNotRequired, false },
    { "passwd_cant_change", kPasswordCantChange, false },
    { "dont_expire_passwd", kDontExpirePassword, false },
    { "normal", kNormalAccount, true },
    { "duplicate", 0x100, true },
    { "workstation", kWorkstationTrust, true },
    { "server", 0x2000, true },
    { "interdomain", 0x800, true },
};

// The position is the parameter index, so the order must not change: 0 and 1 stand for the call's
// own arguments, and the record's fields start at 2, for example 3 for "usri3_password".
constexpr std::array<std::string_view, 31> kParameterNames = { "Server name", "Level", "usri3_name", "usri3_password",
    "usri3_password_age", "usri3_priv", "usri3_home_dir", "usri3_comment", "usri3_flags", "usri3_script_path",
    "usri3_auth_flags", "usri3_full_name", "usri3_usr_comment", "usri3_parms", "usri3_workstations", "usri3_last_logon",
    "usri3_last_logoff", "usri3_acct_expires", "usri3_max_storage", "usri3_units_per_week", "usri3_logon_hours",
    "usri3_bad_pw_count", "usri3_num_logons", "usri3_logon_server", "usri3_country_code", "usri3_code_page",
    "usri3_user_id", "usri3_primary_group_id", "usri3_profile", "usri3_home_dir_drive", "usri3_password_expired" };

// Starting value of the primary group at level 3. It is neither looked up nor passed on as the new
// user's primary group unless the caller names "primary_group_id".
constexpr std::uint32_t kDomainUsers = 513;

// Applies one named field; false for a name that is not a field here.
bool applyField(UserInfo3& info, const std::string& field, const std::string& value, bool creating)
{
    // Each pointer array runs parallel to its array of names, so a new field needs an entry at the
    // same position in both. Names are compared exactly, case included.
    std::uint32_t UserInfo3::*const numbers[] = { &UserInfo3::acctExpires, &UserInfo3::codePage,
        &UserInfo3::countryCode, &UserInfo3::maxStorage, &UserInfo3::passwordExpired, &UserInfo3::primaryGroupId };
    constexpr std::string_view numberNames[]
        = { "acct_expires", "code_page", "country_code", "max_storage", "password_expired", "primary_group_id" };
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        if (field == numberNames[i]) {
            info.*numbers[i] = text::DecimalBits(value);
            return true;
        }
    }
    std::string UserInfo3::*const texts[] = { &UserInfo3::comment, &UserInfo3::fullName, &UserInfo3::homeDir,
        &UserInfo3::homeDirDrive, &UserInfo3::logonServer, &UserInfo3::name, &UserInfo3::password, &UserInfo3::profile,
        &UserInfo3::scriptPath, &UserInfo3::usrComment, &UserInfo3::workstations };
    constexpr std::string_view textNames[] = { "comment", "full_name", "home_dir", "home_dir_drive", "logon_server",
        "name", "password", "profile", "script_path", "usr_comment", "workstations" };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (field == textNames[i]) {
            // An existing account cannot get a new name or logon server this way: outside creation
            // both count as unknown fields.
            if (!creating && (field == "logon_server" || field == "name"))
                return false;
            info.*texts[i] = value;
            return true;
        }
    }
    return false;
}

std::string noSuchField(const std::string& field)
{
    return "No such field: \"" + field + "\"";
}

std::string invalidParameter(int index)
{
    return "Invalid Parameter (parameter = " + parameterName(index) + ")";
}

// Clears `error`; false with its text when `fields` and `values` do not
// pair up.
bool fieldsPairWithValues(
    const std::vector<std::string>& fields, const std::vector<std::string>& values, std::string& error)
{
    error.clear();
    // applyFields reads `values` at the index of each field, so the sizes must match before it
    // runs.
    if (fields.size() == values.size())
        return true;
    error = "Number of fields and values not the same.";
    return false;
}

// Applies each named field to `info`, leaving the text of the last unknown
// one in `error`; true when at least one was known.
bool applyFields(UserInfo3& info, const std::vector<std::string>& fields, const std::vector<std::string>& values,
    bool creating, std::string& error)
{
    // Unknown names do not stop the loop. With "comment" and "foo" the comment is applied, the
    // result is true and `error` still names "foo". A field given twice keeps its last value.
    bool known = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (applyField(info, fields[i], values[i], creating))
            known = true;
        else
            error = noSuchField(fields[i]);
    }
    return known;
}

// The account's record before a change; its error text in `error` when it
// cannot be read.
Result<UserInfo3> recordBefore(const LocalAccounts& accounts, std::string_view account, std::string& error)
{
    Result<UserInfo3> before = readUserInfo(accounts, account);
    if (!before)
        error = FormatErrorText(codeOf(before.status()), "NetUserGetInfo()").text;
    return before;
}

// The new account of a level-3 record and its flags.
int createFrom(
    const LocalAccounts& accounts, const UserInfo3& info, std::uint32_t flags, bool groupNamed, std::string* error)
{
    // Level 1 passes no error text, hence the null tests. A negative parameter means that no field
    // is to blame, so the system text is used. kUserNotFound leaves the text as it was.
    auto fail = [&](std::uint32_t code, int parameter) {
        if (error != nullptr && code == tw::accounts::kInvalidParameter && parameter >= 0)
            *error = invalidParameter(parameter);
        else if (error != nullptr && code != tw::accounts::kUserNotFound)
            *error = FormatErrorText(code, "NetUserAdd()").text;
        return 0;
    };
    tw::accounts::NewUser user;
    user.name = info.name;
    user.password = info.password;
    if (info.fullName.find_first_of(kNotInFullName) != std::string::npos)
        return fail(tw::accounts::kInvalidParameter, kParamFullName);
    user.gecos = info.fullName;
    // An empty folder is accepted, and that test must come first because front() needs a
    // character. "home/ann" is refused for its missing slash.
    if (!info.homeDir.empty()
        && (info.homeDir.front() != '/' || info.homeDir.find_first_of(kNotInHomeFolder) != std::string::npos))
        return fail(tw::accounts::kInvalidParameter, kParamHomeDir);
    user.home = info.homeDir;
    if (groupNamed) {
        // A group list that cannot be read counts as a group not found, and the parameter is then
        // reported as invalid.
        const auto groups = accounts.groups();
        bool known = false;
        if (groups)
            for (const auto& group : *groups)
                known = known || group.gid == info.primaryGroupId;
        if (!known)
            return fail(tw::accounts::kInvalidParameter, kParamPrimaryGroupId);
        user.primaryGroup = info.primaryGroupId;
    }
    // Seconds become whole days, rounded down: 90000 gives 1. For kNever the field keeps its
    // default.
    if (info.acctExpires != kNever)
        user.expire = info.acctExpires / 86400;
    if (flags & kDontExpirePassword)
        user.maximumAge = -1;
    user.mustChange = info.passwordExpired != 0;
    user.lock = (flags & kDisabled) != 0;
    user.side = recordSideValues(info);
    // These two come after recordSideValues so that the computed flags decide them. A cleared flag
    // is written as an empty text, which the erase below removes together with the other empty
    // values.
    user.side["passwd_notreqd"] = (flags & kPasswordNotRequired) ? "1" : "";
    user.side["passwd_cant_change"] = (flags & kPasswordCantChange) ? "1" : "";
    std::erase_if(user.side, [](const auto& entry) { return entry.second.empty(); });
    const Status created = accounts.createUser(user);
    // Checks above fail before createUser is called, so they leave no account behind. Here -1 is
    // passed, since the status names no parameter.
    return created ? 1 : fail(codeOf(created), -1);
}

} // namespace

std::uint32_t newAccountFlags(const std::vector<std::string>& flags, std::string_view types, bool typesInFlags)
{
    std::uint32_t result = kScript;
    for (const WordBit& row : kWords) {
        bool found = false;
        // Words are searched inside each text, so a single entry "disable,normal" sets two bits at
        // level 3. At level 1 the same entry sets only kDisabled, because "normal" is then looked
        // for in `types`.
        if (!row.type || typesInFlags)
            for (const std::string& flag : flags)
                found = found || text::ContainsNoCase(flag, row.word);
        if (row.type && !typesInFlags)
            found = text::ContainsNoCase(types, row.word);
        if (found)
            result |= row.bit;
    }
    return result;
}

std::string parameterName(int index)
{
    // The range is tested while the index is still signed; -1 gives "unknown (-1)" and never
    // reaches the table.
    if (index < 0 || index >= static_cast<int>(kParameterNames.size()))
        return "unknown (" + std::to_string(index) + ")";
    return std::string(kParameterNames[static_cast<std::size_t>(index)]);
}

int CreateUserAccountLevel1(const LocalAccounts& accounts, const Level1Account& account)
{
    UserInfo3 info;
    info.name = account.username;
    info.password = account.password;
    info.homeDir = account.homeDirectory;
    info.scriptPath = account.scriptPath;
    info.comment = account.comment;
    // Account type and flags are searched separately, no group is checked, and a failure shows
    // only as 0.
    return createFrom(accounts, info, newAccountFlags(account.flags, account.accountType, false), false, nullptr);
}

int CreateUserAccountLevel3(const LocalAccounts& accounts, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& flags, std::string& error)
{
    if (!fieldsPairWithValues(fields, values, error))
        return 0;
    UserInfo3 info;
    info.primaryGroupId = kDomainUsers;
    // When no field is known, no account is created and the result is 1, with the last unknown
    // name in `error`.
    if (!applyFields(info, fields, values, true, error))
        return 1;
    // The record alone cannot show whether the group was chosen, since it already holds the
    // default, so the field list is asked.
    const bool groupNamed = std::ranges::find(fields, "primary_group_id") != fields.end();
    return createFrom(accounts, info, newAccountFlags(flags, {}, true), groupNamed, &error);
}

int SetAccountInfoLevel3(const LocalAccounts& accounts, std::string_view account,
    const std::vector<std::string>& fields, const std::vector<std::string>& values, std::string& error)
{
    if (!fieldsPairWithValues(fields, values, error))
        return 0;
    const Result<UserInfo3> before = recordBefore(accounts, account, error);
    if (!before)
        return 0;
    // The record as read stays untouched beside the changed copy, because writeUserInfo takes
    // both.
    UserInfo3 after = *before;
    if (!applyFields(after, fields, values, false, error))
        return 1;
    const WriteOutcome written = writeUserInfo(accounts, *before, after);
    if (written.code == 0)
        return 1;
    // Replaces any text about an unknown field; after a successful write that text remains beside
    // the result 1.
    error = written.code == tw::accounts::kInvalidParameter && written.parameter >= 0
        ? invalidParameter(written.parameter)
        : FormatErrorText(written.code, "NetUserSetInfo()").text;
    return 0;
}

int SetPasswordPreexpired(
    const LocalAccounts& accounts, std::string_view account, std::string_view flag, std::string& error)
{
    error.clear();
    const Result<UserInfo3> before = recordBefore(accounts, account, error);
    if (!before)
        return 0;
    UserInfo3 after = *before;
    // Any nonzero number is stored as 1.
    after.passwordExpired = text::DecimalBits(flag) != 0 ? 1 : 0;
    const WriteOutcome written = writeUserInfo(accounts, *before, after);
    if (written.code == 0)
        return 1;
    error = FormatErrorText(written.code, "NetUserSetInfo()").text;
    // The parameter name is added to the system text here instead of replacing it, and a negative
    // index is possible because parameterName handles it.
    if (written.code == tw::accounts::kInvalidParameter)
        error += " (parameter = " + parameterName(written.parameter) + ")";
    return 0;
}

} // namespace tw::quenra::accounts
