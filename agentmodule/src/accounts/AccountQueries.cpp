/*
 * Builds the keyed records that scripts read about local accounts, from what LocalAccounts
 * delivers. The two list queries fetch the users in one call and split them by a trailing "$" in
 * the name, so an account belongs to just one of the two lists. The two queries by name read each
 * account separately and skip those that cannot be read. Small helpers turn flags, codes and dates
 * into text on the way into a record.
 */
#include "agentmodule/src/accounts/AccountQueries.h"

#include <ctime>

#include "agentmodule/src/core/ErrorText.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"

namespace tw::quenra::accounts {
namespace {

using tw::accounts::LocalAccounts;
using tw::accounts::UserAccount;

struct FlagWord {
    std::uint32_t bit;
    std::string_view word;
};

// The row order is the order of the words in the text, and it is not numeric: flags 0x18 give
// "Locked out, Home dir rqd", because the 0x10 row stands before the 0x8 row.
constexpr FlagWord kAccountWords[] = {
    { 0x2, "Disabled" },
    { 0x10, "Locked out" },
    { 0x20, "No pwd" },
    { 0x40, "Pwd locked" },
    { 0x10000, "Pwd does not expire" },
    { 0x8, "Home dir rqd" },
    { 0x100, "Duplicate" },
    { 0x1000, "Workstation trust" },
    { 0x2000, "Server trust" },
    { 0x800, "Interdomain trust" },
};

// Machine accounts have their own wording and order: flags 0x32 give "Disabled, No password,
// Account locked out".
constexpr FlagWord kMachineWords[] = {
    { 0x2, "Disabled" },
    { 0x8, "Home dir required" },
    { 0x20, "No password" },
    { 0x40, "Password locked" },
    { 0x10, "Account locked out" },
    { 0x10000, "Password never expires" },
    { 0x80000, "Trusted for delegation" },
    { 0x80, "Encrypted test password allowed" },
    { 0x100000, "Not delegated" },
    { 0x40000, "Smartcard required" },
    { 0x200000, "Use DES key only" },
    { 0x400000, "Kerberos preauthentication not required" },
    { 0x200, "Normal account" },
    { 0x100, "Duplicate account" },
    { 0x1000, "Workstation trust account" },
    { 0x2000, "Server trust account" },
    { 0x800, "Interdomain trust account" },
};

// N is deduced from the table, so a row can be added without touching a length. A set bit that has
// no row adds nothing: 0x200 alone gives empty text with kAccountWords but "Normal account" with
// kMachineWords.
template <std::size_t N> std::string joinWords(const FlagWord (&words)[N], std::uint32_t flags)
{
    std::string text;
    for (const FlagWord& row : words) {
        if ((flags & row.bit) == 0)
            continue;
        // Looks at the text, not at the row index, because the rows before the first match add
        // nothing.
        if (!text.empty())
            text += ", ";
        text += row.word;
    }
    return text;
}

// Integers are handed to scripts as the signed 32-bit value.
std::int64_t signed32(std::uint32_t value)
{
    // The cast to 32 bits must come before the widening to 64: 0xFFFFFFFF becomes -1, not
    // 4294967295.
    return static_cast<std::int32_t>(value);
}

std::string dateText(std::uint32_t seconds)
{
    // Zero stands for "no date" and gives empty text instead of the start of the epoch.
    return seconds == 0 ? std::string() : FormatLocalTime(std::int64_t { seconds });
}

bool isMachine(const std::string& name)
{
    // The empty test must come first, since back() on an empty string is undefined.
    return !name.empty() && name.back() == '$';
}

Record rawDates(const UserInfo3& info)
{
    // The seconds go out as decimal text and so bypass signed32; a value above 2147483647 stays
    // positive.
    return { { "last_logon", std::to_string(info.lastLogon) }, { "last_logoff", std::to_string(info.lastLogoff) },
        { "acct_expires", std::to_string(info.acctExpires) } };
}

} // namespace

std::string accountFlagsText(std::uint32_t flags, std::uint32_t passwordExpired)
{
    // Flags of 0 end here, so an expired password is reported only beside at least one set flag
    // bit.
    if (flags == 0)
        return {};
    std::string text = joinWords(kAccountWords, flags);
    // The comma depends on the words found, not on the flags: flags 0x200 with an expired password
    // give "Pwd expired" alone.
    if (passwordExpired != 0)
        text += text.empty() ? "Pwd expired" : ", Pwd expired";
    return text;
}

std::string machineFlagsText(std::uint32_t flags)
{
    return joinWords(kMachineWords, flags);
}

std::string privText(std::uint32_t priv)
{
    switch (priv) {
    case 0:
        return "Guest";
    case 1:
        return "User";
    case 2:
        return "Admin";
    default:
        return {};
    }
}

std::string authFlagsText(std::uint32_t authFlags)
{
    // The value is matched as a whole, not bit by bit; a value without its own case gives empty
    // text.
    switch (authFlags) {
    case 1:
        return "Print";
    case 2:
        return "Comm";
    case 4:
        return "Server";
    case 8:
        return "Accounts";
    default:
        return {};
    }
}

// tzset() has to run first because it sets the global timezone, which holds seconds west of
// universal time without daylight saving. A zone one hour east has -3600 and gives -60; one five
// hours west has 18000 and gives 300.
int StandardBiasMinutes()
{
    ::tzset();
    return static_cast<int>(::timezone / 60);
}

Records GetAccountsFast(
    const LocalAccounts& accounts, const std::vector<std::string>& patterns, std::int64_t field, bool exact)
{
    std::vector<std::u16string> lowered;
    for (const std::string& pattern : patterns)
        lowered.push_back(text::ToLowerUtf16(pattern));
    // The choice of the candidate below relies on this range check, as it treats any field other
    // than 0 and 1 as the comment.
    const bool filtering = !lowered.empty() && field >= 0 && field <= 2;
    Records records;
    // A failed listing returns no records and no error, so the caller cannot tell it from a search
    // without matches.
    const Result<std::vector<UserAccount>> users = accounts.users(false);
    if (!users)
        return records;
    // Taken once, so that the whole listing is worked out against the same moment.
    const std::int64_t now = std::time(nullptr);
    for (const UserAccount& account : *users) {
        if (isMachine(account.passwd.name))
            continue;
        const UserInfo3 info = userInfoOf(account, now);
        if (filtering) {
            const std::string& candidate = field == 0 ? info.name : field == 1 ? info.fullName : info.comment;
            // An empty full name or comment never matches, not even an empty pattern, which would
            // otherwise equal it or be found in it.
            if (candidate.empty() && field != 0)
                continue;
            const std::u16string lower = text::ToLowerUtf16(candidate);
            bool matches = false;
            // One matching pattern is enough. "adm" finds "Administrator" when exact is false, but
            // not when it is true.
            for (const std::u16string& pattern : lowered)
                matches = matches || (exact ? lower == pattern : lower.find(pattern) != std::u16string::npos);
            if (!matches)
                continue;
        }
        records.push_back({ info.name,
            { { "full_name", info.fullName }, { "comment", info.comment }, { "flags", signed32(info.flags) } } });
    }
    return records;
}

Records GetComputerAccounts(const LocalAccounts& accounts, std::string& error)
{
    // Clearing first lets the caller tell an empty list (no error text) from a failed listing.
    error.clear();
    Records records;
    const Result<std::vector<UserAccount>> users = accounts.users(false);
    if (!users) {
        error = FormatErrorText(codeOf(users.status()), "NetQueryDisplayInformation()").text;
        return records;
    }
    const std::int64_t now = std::time(nullptr);
    for (const UserAccount& account : *users) {
        if (!isMachine(account.passwd.name))
            continue;
        const UserInfo3 info = userInfoOf(account, now);
        // The flags go out twice, as words under "flags" and as the number under "flags_raw",
        // which also keeps the bits that have no word.
        records.push_back({ info.name,
            { { "comment", info.comment }, { "flags", machineFlagsText(info.flags) }, { "name", info.name },
                { "user_id", signed32(info.userId) }, { "flags_raw", signed32(info.flags) } } });
    }
    return records;
}

Records GetAccountInfo(const LocalAccounts& accounts, const std::vector<std::string>& names, bool raw)
{
    const int bias = StandardBiasMinutes();
    Records records;
    for (const std::string& name : names) {
        Result<UserInfo3> read = readUserInfo(accounts, name);
        if (!read)
            continue;
        UserInfo3& info = *read;
        // Stays empty for an account without logon hours; the key "logon_hours" is written all the
        // same.
        std::string hoursText;
        if (info.logonHours)
            ShiftLogonHours(true, bias, *info.logonHours, hoursText);
        // The record is built in three steps that fix the order of its fields: 10 here, 3 dates,
        // then 13 in `rest`, which makes the 26 keys.
        Record record {
            { "password_age", FormatDuration(info.passwordAge) },
            { "priv", privText(info.priv) },
            { "home_dir", info.homeDir },
            { "comment", info.comment },
            { "flags", accountFlagsText(info.flags, info.passwordExpired) },
            { "script_path", info.scriptPath },
            { "auth_flags", authFlagsText(info.authFlags) },
            { "full_name", info.fullName },
            { "usr_comment", info.usrComment },
            { "workstations", info.workstations },
        };
        if (raw) {
            for (Field& date : rawDates(info))
                record.push_back(std::move(date));
        } else {
            record.push_back({ "last_logon", dateText(info.lastLogon) });
            record.push_back({ "last_logoff", dateText(info.lastLogoff) });
            // The marker for "never" must be caught before formatting, or it would be printed as a
            // date.
            record.push_back({ "acct_expires",
                info.acctExpires == kNever ? std::string("Never")
                                           : FormatLocalTime(static_cast<std::int64_t>(info.acctExpires)) });
        }
        const Record rest {
            { "max_storage", signed32(info.maxStorage) },
            { "units_per_week", signed32(info.unitsPerWeek) },
            { "logon_hours", hoursText },
            { "bad_pw_count", signed32(info.badPwCount) },
            { "num_logons", signed32(info.numLogons) },
            { "logon_server", info.logonServer },
            { "country_code", signed32(info.countryCode) },
            { "code_page", signed32(info.codePage) },
            { "user_id", signed32(info.userId) },
            { "primary_group_id", signed32(info.primaryGroupId) },
            { "profile", info.profile },
            { "home_dir_drive", info.homeDirDrive },
            { "password_expired", signed32(info.passwordExpired) },
        };
        record.insert(record.end(), rest.begin(), rest.end());
        // Keyed by the name asked for, not by info.name, so callers find the record under their
        // own spelling. A name given twice yields two records.
        records.push_back({ name, std::move(record) });
    }
    return records;
}

Records GetAccountDates(const LocalAccounts& accounts, const std::vector<std::string>& names)
{
    Records records;
    for (const std::string& name : names) {
        const Result<UserInfo3> read = readUserInfo(accounts, name);
        if (read)
            records.push_back({ name, rawDates(*read) });
    }
    return records;
}

} // namespace tw::quenra::accounts
