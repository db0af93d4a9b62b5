/*
 * Turns a local account into the level-3 record and writes a changed record back through the
 * account tools. Reading is one pass: userInfoOf combines the passwd, shadow, login history,
 * failure tally and side values of an account already loaded. Writing takes the record as read and
 * the record wanted, checks the new values, then applies the differences step by step; when a step
 * fails, the same steps run with the two records swapped. Flag bits take their own path,
 * writeFlags, which writeUserInfo does not call, so a change to both needs both calls.
 */
#include "agentmodule/src/accounts/UserInfo.h"

#include <algorithm>
#include <ctime>

#include "platform/accounts/AccountErrors.h"
#include "platform/codec/HexDigits.h"

namespace tw::quenra::accounts {
namespace {

using tw::accounts::LocalAccounts;
using tw::accounts::SideValues;
using tw::accounts::UserAccount;

// The maximum age writeFlags gives a password that may expire again when login.defs names no
// usable one.
constexpr std::int64_t kDefaultMaximumDays = 42;

// A missing, empty or unreadable number gives the fallback, as stoll throws for the last two. The
// cast keeps the low 32 bits, so a stored "-1" reads as 4294967295.
std::uint32_t sideNumber(const SideValues& side, const char* key, std::uint32_t fallback)
{
    const auto found = side.find(key);
    if (found == side.end())
        return fallback;
    try {
        return static_cast<std::uint32_t>(std::stoll(found->second));
    } catch (...) {
        return fallback;
    }
}

std::string sideText(const SideValues& side, const char* key)
{
    const auto found = side.find(key);
    return found == side.end() ? std::string() : found->second;
}

// The hours count as set just when the hex text gives exactly as many bytes as LogonHours holds;
// anything else is "no hours given", not a partial copy.
std::optional<LogonHours> sideLogonHours(const SideValues& side)
{
    LogonHours hours {};
    const std::optional<std::string> bytes = codec::bytesOfHex(sideText(side, "logon_hours"));
    if (!bytes || bytes->size() != hours.size())
        return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), hours.begin());
    return hours;
}

// Stops one short of 0xFFFFFFFF, which is kNever: a very late date must not read as "never". Times
// before 1970 become 0.
std::uint32_t clampSeconds(std::int64_t seconds)
{
    return seconds <= 0 ? 0 : static_cast<std::uint32_t>(std::min<std::int64_t>(seconds, 0xFFFFFFFEll));
}

// The seconds of a day count of the shadow file, the count held within 2^40
// days either way: the seconds of any count past that lie as far beyond 32
// bits, and none of them overflows 64.
std::int64_t daySeconds(std::int64_t days)
{
    constexpr std::int64_t kFarthest = std::int64_t { 1 } << 40;
    return std::clamp(days, -kFarthest, kFarthest) * kSecondsPerDay;
}

bool holdsAny(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

// The length is given because the text holds a NUL, at which a plain literal would end and leave
// the NUL out of the search.
constexpr std::string_view kLineEnds("\n\r\0", 3);

WriteOutcome refused(int parameter)
{
    return { static_cast<std::uint32_t>(tw::accounts::kInvalidParameter), parameter };
}

// The changes from `before` to `after`, one tool at a time; stops at the
// first that fails.
WriteOutcome writeSteps(const LocalAccounts& accounts, const UserInfo3& before, const UserInfo3& after)
{
    // The name comes from `before`. When writeUserInfo undoes a write it passes `after` in that
    // place, so both records must carry the same name.
    const std::string& name = before.name;
    tw::accounts::UserChanges changes;
    if (after.fullName != before.fullName) {
        const auto account = accounts.user(name);
        // The record holds just the first GECOS field, so the rest is taken from the account as it
        // is now: with "Ann,Room 4" stored, the new name "Eve" writes "Eve,Room 4".
        const std::string gecos = account ? account->passwd.gecos : std::string();
        const std::size_t rest = gecos.find(',');
        changes.gecos = after.fullName + (rest == std::string::npos ? std::string() : gecos.substr(rest));
    }
    if (after.homeDir != before.homeDir)
        changes.home = after.homeDir;
    if (after.primaryGroupId != before.primaryGroupId)
        changes.primaryGroup = after.primaryGroupId;
    if (Status done = accounts.modify(name, changes); !done)
        return { codeOf(done), -1 };
    if (after.acctExpires != before.acctExpires) {
        // Expiry is kept in whole days, rounded down: 172799 seconds give day 1. -1 stands for no
        // expiry.
        const std::int64_t days = after.acctExpires == kNever ? -1 : after.acctExpires / kSecondsPerDay;
        if (Status done = accounts.setExpiry(name, days); !done)
            return { codeOf(done), -1 };
    }
    if ((after.passwordExpired != 0) != (before.passwordExpired != 0))
        if (Status done = accounts.setMustChange(name, after.passwordExpired != 0); !done)
            return { codeOf(done), -1 };
    // The side values are written without a comparison, all nine keys each time; unset fields go
    // as empty texts.
    const SideValues side = recordSideValues(after);
    if (Status done = accounts.setSideValues(name, side); !done)
        return { codeOf(done), -1 };
    // An empty password means "leave it", so a record as read, which carries none, does not touch
    // it.
    if (!after.password.empty())
        if (Status done = accounts.setPassword(name, after.password); !done)
            return { codeOf(done), -1 };
    return {};
}

} // namespace

// The empty texts read back as the unset values: sideNumber falls back to 0 for the country and
// code page and to kNever for the storage.
SideValues recordSideValues(const UserInfo3& info)
{
    return {
        { "comment", info.comment },
        { "script_path", info.scriptPath },
        { "usr_comment", info.usrComment },
        { "workstations", info.workstations },
        { "profile", info.profile },
        { "home_dir_drive", info.homeDirDrive },
        { "country_code", info.countryCode != 0 ? std::to_string(info.countryCode) : std::string() },
        { "code_page", info.codePage != 0 ? std::to_string(info.codePage) : std::string() },
        { "max_storage", info.maxStorage != kNever ? std::to_string(info.maxStorage) : std::string() },
    };
}

std::uint32_t codeOf(const Status& status)
{
    return status ? 0 : static_cast<std::uint32_t>(status.code());
}

// Works from the loaded account and the time passed in alone, so one account and one `now` give
// one record.
UserInfo3 userInfoOf(const UserAccount& account, std::int64_t now)
{
    const std::int64_t today = now / kSecondsPerDay;
    UserInfo3 info;
    const auto& side = account.side;
    info.name = account.passwd.name;
    info.priv = account.admin ? 2 : 1;
    info.homeDir = account.passwd.home;
    info.comment = sideText(side, "comment");
    const bool machine = !info.name.empty() && info.name.back() == '$';
    info.flags = kScript | (machine ? kWorkstationTrust : kNormalAccount);
    if (account.locked() || account.expired(today))
        info.flags |= kDisabled;
    if (account.lockedOut)
        info.flags |= kLockout;
    if ((account.shadow && account.shadow->hash.empty()) || sideText(side, "passwd_notreqd") == "1")
        info.flags |= kPasswordNotRequired;
    if (sideText(side, "passwd_cant_change") == "1")
        info.flags |= kPasswordCantChange;
    if (account.passwordNeverExpires())
        info.flags |= kDontExpirePassword;
    info.scriptPath = sideText(side, "script_path");
    info.fullName = tw::accounts::fullNameOf(account.passwd.gecos);
    info.usrComment = sideText(side, "usr_comment");
    info.workstations = sideText(side, "workstations");
    info.lastLogon = clampSeconds(account.history.lastLogon);
    info.lastLogoff = clampSeconds(account.history.lastLogoff);
    // With no expiry day, or a negative one, acctExpires keeps its default, kNever.
    if (account.shadow && account.shadow->expire && *account.shadow->expire >= 0)
        info.acctExpires = clampSeconds(daySeconds(*account.shadow->expire));
    info.maxStorage = sideNumber(side, "max_storage", kNever);
    info.logonHours = sideLogonHours(side);
    info.badPwCount = static_cast<std::uint32_t>(account.tally.failures);
    info.numLogons = static_cast<std::uint32_t>(account.history.logons);
    info.logonServer = "\\\\*";
    info.countryCode = sideNumber(side, "country_code", 0);
    info.codePage = sideNumber(side, "code_page", 0);
    info.userId = account.passwd.uid;
    info.primaryGroupId = account.passwd.gid;
    info.profile = sideText(side, "profile");
    info.homeDirDrive = sideText(side, "home_dir_drive");
    // Without a day of last change, both the password's age and its expired mark stay 0.
    if (account.shadow && account.shadow->lastChange) {
        const std::int64_t changed = *account.shadow->lastChange;
        info.passwordAge = clampSeconds(now - daySeconds(changed));
        // Today less the maximum age: the change day plus it could overflow.
        const bool aged = !account.passwordNeverExpires() && changed < today - *account.shadow->maximum;
        // A change day of 0 is the "must change" mark. Otherwise the password expires the day
        // after its maximum age: changed on day 19000 with 42 days, it still holds on day 19042
        // (19000 < 19000 fails) and is expired on 19043.
        info.passwordExpired = changed == 0 || aged ? 1 : 0;
    }
    return info;
}

Result<UserInfo3> readUserInfo(const LocalAccounts& accounts, std::string_view name)
{
    Result<UserAccount> account = accounts.user(name);
    if (!account)
        return account.status();
    return userInfoOf(*account, std::time(nullptr));
}

// The home folder, full name and primary group are checked only when they differ, so an odd value
// already in the files does not block a change to another field.
WriteOutcome writeUserInfo(const LocalAccounts& accounts, const UserInfo3& before, const UserInfo3& after)
{
    // Every value is checked before the first change, so a refused record
    // leaves the account as it was.
    if (holdsAny(after.password, kLineEnds))
        return refused(kParamPassword);
    // A new home folder must be an absolute path.
    if (after.homeDir != before.homeDir
        && (after.homeDir.empty() || after.homeDir.front() != '/' || holdsAny(after.homeDir, kNotInHomeFolder)))
        return refused(kParamHomeDir);
    if (after.fullName != before.fullName && holdsAny(after.fullName, kNotInFullName))
        return refused(kParamFullName);
    if (after.primaryGroupId != before.primaryGroupId) {
        // When the group list cannot be read, no group is known and the change is refused as if
        // the group did not exist.
        const auto groups = accounts.groups();
        bool known = false;
        if (groups)
            for (const auto& group : *groups)
                known = known || group.gid == after.primaryGroupId;
        if (!known)
            return refused(kParamPrimaryGroupId);
    }
    const WriteOutcome written = writeSteps(accounts, before, after);
    // A step that fails puts back what the steps before it changed, so the
    // failed call leaves the account as it was. The password goes last:
    // nothing after it needs putting back.
    if (written.code != 0) {
        // The password is cleared so that the way back skips that step. The swapped call rewrites
        // every field that differs, those the first pass never reached too, and the caller still
        // gets the first failure's code.
        UserInfo3 restored = before;
        restored.password.clear();
        (void)writeSteps(accounts, after, restored);
    }
    return written;
}

// The XOR leaves just the bits that differ: 0x201 to 0x203 gives 0x2, which locks the account. The
// steps run in a fixed order and stop at the first failure; earlier ones stay done.
std::uint32_t writeFlags(const LocalAccounts& accounts, const UserInfo3& before, std::uint32_t flags)
{
    const std::string& name = before.name;
    const std::uint32_t changed = before.flags ^ flags;
    if (changed & kDisabled)
        if (Status done = accounts.setDisabled(name, (flags & kDisabled) != 0); !done)
            return codeOf(done);
    // A lockout can be cleared but not set: it comes from the failure tally, so a request to raise
    // the bit is ignored.
    if ((changed & kLockout) && !(flags & kLockout))
        if (Status done = accounts.clearLockout(name); !done)
            return codeOf(done);
    if (changed & kDontExpirePassword) {
        std::int64_t days = -1;
        if (!(flags & kDontExpirePassword)) {
            const auto defs = accounts.readSettings("etc/login.defs");
            const auto text = defs
                ? tw::accounts::settingValue(*defs, "PASS_MAX_DAYS", tw::accounts::SettingsSyntax::Blank)
                : std::optional<std::string>();
            days = kDefaultMaximumDays;
            try {
                // 1 to 99998 days are taken from login.defs. 0, negative numbers and 99999 or more
                // would leave the password without a real limit, and text that is no number
                // throws; in these cases the 42 days stand.
                if (text && std::stoll(*text) > 0 && std::stoll(*text) < 99999)
                    days = std::stoll(*text);
            } catch (...) {
            }
        }
        if (Status done = accounts.setMaximumAge(name, days); !done)
            return codeOf(done);
    }
    if (changed & (kPasswordNotRequired | kPasswordCantChange)) {
        // Both marks are written even if one changed; the other gets the value `flags` carries,
        // which equals the one it had.
        const SideValues side {
            { "passwd_notreqd", (flags & kPasswordNotRequired) ? "1" : "" },
            { "passwd_cant_change", (flags & kPasswordCantChange) ? "1" : "" },
        };
        if (Status done = accounts.setSideValues(name, side); !done)
            return codeOf(done);
    }
    return 0;
}

} // namespace tw::quenra::accounts
