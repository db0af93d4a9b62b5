/*
 * Joins what the account databases, the side store and the login records hold about each account,
 * and changes accounts by running the system's tools. Reading goes through users, which gathers
 * the sources and matches them mostly by account name; user picks one account out of that list.
 * Changing goes through prefixed, which starts the argument vector for the root in use, and run,
 * which turns the tool's exit status into a Status. Creating and renaming take several steps and
 * undo the earlier ones when a later one fails. The database texts are not kept between calls, so
 * an answer is as old as the call that gave it.
 */
#include "platform/accounts/LocalAccounts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>
#include <unordered_map>

#include "platform/accounts/AccountErrors.h"
#include "platform/accounts/ToolRunner.h"

namespace tw::accounts {
namespace {

constexpr std::int64_t kNoMaximumAge = 99999;

// Empty text, text that does not start with a number and a number beyond 64 bits all give
// `fallback`, the last two through the exceptions stoll throws.
std::int64_t numberOr(const std::optional<std::string>& text, std::int64_t fallback)
{
    if (!text || text->empty())
        return fallback;
    try {
        return std::stoll(*text);
    } catch (...) {
        return fallback;
    }
}

// `notFound` comes from the caller because status 6 depends on what the call named: for useradd
// with -g it is the group that is missing, for usermod -L the user.
Status toolStatus(int exitCode, int notFound, const std::string& tool)
{
    switch (exitCode) {
    case 0:
        return Status::ok();
    case 1:
        return Status::error(tool + " cannot change the account files", kAccessDenied);
    case 2:
    case 3:
    case 12:
        return Status::error(tool + " refused a value", kInvalidParameter);
    case 6:
        return Status::error(tool + " found no such account", notFound);
    case 9:
        return Status::error(tool + ": the name is in use", kUserExists);
    default:
        return Status::error(tool + " failed", kGenFailure);
    }
}

// The entry of `name` among the groups read, or "No such group".
Result<GroupEntry> groupNamed(Result<std::vector<GroupEntry>> all, std::string_view name)
{
    // A group file that could not be read passes its own error on, so it is not mistaken for a
    // group that does not exist.
    if (!all)
        return all.status();
    const auto found = std::find_if(all->begin(), all->end(), [&](const GroupEntry& g) { return g.name == name; });
    if (found == all->end())
        return Status::error("No such group", kGroupNotFound);
    return std::move(*found);
}

} // namespace

bool UserAccount::passwordNeverExpires() const
{
    // No shadow entry, an empty maximum and a negative one all count as never, as does anything
    // from 99999 days up: 90 gives false, 99999 gives true. An account whose shadow entry could
    // not be read therefore shows as never expiring.
    return !shadow || !shadow->maximum || *shadow->maximum < 0 || *shadow->maximum >= kNoMaximumAge;
}

LocalAccounts::LocalAccounts(AccountsRoot root)
    : m_root(std::move(root))
    , m_side(m_root)
{
}

std::int64_t LocalAccounts::today() const
{
    // Whole days in UTC, the unit of shadow's date fields: 172799 seconds give day 1, 172800 give
    // day 2.
    return static_cast<std::int64_t>(std::time(nullptr)) / 86400;
}

Result<std::vector<PasswdEntry>> LocalAccounts::passwd() const
{
    Result<std::string> text = readTextFile(m_root.file("etc/passwd"));
    if (!text)
        return text.status();
    return parsePasswd(*text);
}

Result<std::vector<GroupEntry>> LocalAccounts::groups() const
{
    Result<std::string> text = readTextFile(m_root.file("etc/group"));
    if (!text)
        return text.status();
    return parseGroup(*text);
}

std::vector<ShadowEntry> LocalAccounts::shadow() const
{
    Result<std::string> text = readTextFile(m_root.file("etc/shadow"));
    // The reason of a failed read is dropped here, and a caller cannot tell it from an empty file.
    // That is why setDisabled reads the file itself before it unlocks.
    return text ? parseShadow(*text) : std::vector<ShadowEntry>();
}

Result<std::string> LocalAccounts::readSettings(std::string_view relative) const
{
    return readTextFile(m_root.file(relative));
}

LockoutPolicy LocalAccounts::lockoutPolicy() const
{
    LockoutPolicy policy;
    const Result<std::string> text = readSettings("etc/security/faillock.conf");
    if (!text)
        return policy;
    // A key that is absent or not a number keeps the default already in `policy`, so a file that
    // sets one key leaves the others as they are.
    policy.deny = numberOr(faillockValue(*text, "deny"), policy.deny);
    // pam_faillock keeps its default for a time it refuses: a negative one,
    // or one longer than a week.
    const auto faillockTime = [&](const char* key, std::int64_t fallback) {
        return faillockTimeInForce(numberOr(faillockValue(*text, key), fallback), fallback);
    };
    // An unlock_time of "never" arrives as 0 and is kept. One of 700000 is above the limit of
    // 604800 seconds and becomes the default 600.
    policy.unlockTime = faillockTime("unlock_time", policy.unlockTime);
    policy.failInterval = faillockTime("fail_interval", policy.failInterval);
    return policy;
}

std::filesystem::path LocalAccounts::tallyFolder() const
{
    const Result<std::string> text = readSettings("etc/security/faillock.conf");
    const std::optional<std::string> dir
        = text ? settingValue(*text, "dir", SettingsSyntax::Equals) : std::optional<std::string>();
    // The leading slash has to go: appending an absolute path to the root would replace the root.
    // With a root of "/srv/test", "/var/tally" becomes "/srv/test/var/tally".
    if (dir && !dir->empty())
        return m_root.file(std::string_view(*dir).substr(dir->front() == '/' ? 1 : 0));
    return m_root.file("var/run/faillock");
}

// Works on the tally files directly. Each is named after its account, so renaming the file carries
// the failures over, and rename(2) replaces a file already standing under the new name.
Status LocalAccounts::moveTally(std::string_view name, std::string_view newName) const
{
    const std::filesystem::path folder = tallyFolder();
    const std::filesystem::path tally = folder / name;
    int result = 0;
    if (newName.empty())
        result = ::unlink(tally.c_str());
    else if (::access(tally.c_str(), F_OK) == 0)
        result = ::rename(tally.c_str(), (folder / newName).c_str());
    else // one left under the new name is not the account's
        result = ::unlink((folder / newName).c_str());
    // Taken before another call can change errno, and it has a meaning only where `result` is not
    // 0. A tally that is not there counts as done, since there is nothing to move or remove.
    const int error = errno;
    if (result == 0 || error == ENOENT)
        return Status::ok();
    return Status::error("Cannot move the failed-logon tally of " + std::string(name) + ": " + std::strerror(error),
        error == EACCES || error == EPERM ? tw::accounts::kAccessDenied : tw::accounts::kGenFailure);
}

Result<std::vector<UserAccount>> LocalAccounts::users(bool withHistory) const
{
    Result<std::vector<PasswdEntry>> entries = passwd();
    if (!entries)
        return entries.status();
    // Keyed by name for the loop below. Of two shadow lines with one name emplace keeps the first;
    // an unreadable shadow leaves the map empty, and the accounts then carry no shadow entry.
    std::unordered_map<std::string, ShadowEntry> shadows;
    for (ShadowEntry& entry : shadow())
        shadows.emplace(entry.name, std::move(entry));
    std::map<std::string, SideValues> side = m_side.all();
    // A group file that cannot be read does not fail the listing: `sudoers` stays empty and only
    // uid 0 shows as admin. An unreadable passwd does fail it, above.
    const Result<std::vector<GroupEntry>> groupEntries = groups();
    std::vector<std::string> sudoers;
    if (groupEntries)
        for (const GroupEntry& group : *groupEntries)
            if (group.name == "sudo")
                sudoers = group.members;
    // Read once for all accounts. With deny 3 and unlockTime 600, an account with three failures
    // is locked out while the latest is 599 seconds old and free at 600; an unlockTime of 0 keeps
    // it locked out, and a deny of 0 locks nobody.
    const LockoutPolicy lockout = lockoutPolicy();
    const std::filesystem::path tallies = tallyFolder();
    // One listing of the tally folder instead of an open per account.
    // A folder that cannot be opened holds no tallies; a listing that fails
    // part way (a failing disk) fails: the accounts after the failure would
    // be shown with no failures and not locked out.
    std::set<std::string, std::less<>> tallied;
    std::error_code listing;
    std::filesystem::directory_iterator file(tallies, listing);
    // Noted before the loop because increment reports through the same error code: this tells a
    // folder that never opened, which is no failure, from a listing that broke off.
    const bool opened = !listing;
    for (const std::filesystem::directory_iterator last; !listing && file != last; file.increment(listing))
        tallied.insert(file->path().filename().string());
    if (opened && listing)
        return Status::error(
            "Cannot list the failed-logon tallies in " + tallies.string() + ": " + std::strerror(listing.value()),
            tw::accounts::kGenFailure);
    // One clock reading serves the whole list, so that all accounts are judged at the same moment.
    const std::int64_t now = std::time(nullptr);
    std::vector<UserAccount> accounts;
    accounts.reserve(entries->size());
    for (PasswdEntry& entry : *entries) {
        UserAccount account;
        if (const auto found = shadows.find(entry.name); found != shadows.end())
            account.shadow = std::move(found->second);
        account.admin = entry.uid == 0 || std::find(sudoers.begin(), sudoers.end(), entry.name) != sudoers.end();
        if (const auto found = side.find(entry.name); found != side.end())
            account.side = std::move(found->second);
        // Only accounts seen in the listing have their tally read; the others keep the default
        // FailTally.
        if (tallied.contains(entry.name))
            account.tally = readFailTally(tallies / entry.name);
        // The time since the latest failure against the unlock time: their sum could overflow.
        account.lockedOut = lockout.deny > 0 && account.tally.failures >= lockout.deny
            && (lockout.unlockTime <= 0 || now - account.tally.latest < lockout.unlockTime);
        // wtmp is asked by name and lastlog by uid, and the later logon of the two is kept. Both
        // are asked once per account, so this costs more the longer passwd is.
        if (withHistory) {
            account.history = readLoginHistory(m_root.file("var/log/wtmp"), entry.name);
            account.history.lastLogon
                = std::max(account.history.lastLogon, readLastLogon(m_root.file("var/log/lastlog"), entry.uid));
        }
        // Moved last: the lookups above still need the entry's name and uid, and a moved string no
        // longer holds its text.
        account.passwd = std::move(entry);
        accounts.push_back(std::move(account));
    }
    return accounts;
}

Result<UserAccount> LocalAccounts::user(std::string_view name) const
{
    if (Status valid = checkAccountName(name); !valid)
        return valid;
    // Builds the whole list without history, so the admin and lockout rules stay in one place, and
    // then reads the login records for the one match only.
    Result<std::vector<UserAccount>> all = users(false);
    if (!all)
        return all.status();
    for (UserAccount& account : *all) {
        if (account.passwd.name == name) {
            account.history = readLoginHistory(m_root.file("var/log/wtmp"), account.passwd.name);
            account.history.lastLogon = std::max(
                account.history.lastLogon, readLastLogon(m_root.file("var/log/lastlog"), account.passwd.uid));
            return std::move(account);
        }
    }
    return Status::error("No such account", kUserNotFound);
}

// At "/" the vector holds the tool alone, elsewhere three elements, such as "chage", "--root",
// "/srv/test". createUser and modify compare against these sizes, 1 and 3, to see whether an
// option was added, so a change here must be made there too. With --root the tool changes its root
// folder first; with --prefix it only looks for its files under the folder.
std::vector<std::string> LocalAccounts::prefixed(std::string tool, bool chroot) const
{
    std::vector<std::string> argv { std::move(tool) };
    if (!m_root.isSystemRoot()) {
        argv.push_back(chroot ? "--root" : "--prefix");
        argv.push_back(m_root.path().string());
    }
    return argv;
}

Status LocalAccounts::run(const std::vector<std::string>& argv, int notFound, std::string_view input) const
{
    const Result<int> exitCode = runTool(argv, input);
    // There are two kinds of failure: a runTool that has no exit status to give passes its own
    // error on, and a tool that ran and refused is judged by toolStatus.
    if (!exitCode)
        return exitCode.status();
    return toolStatus(*exitCode, notFound, argv.front());
}

// gpasswd, not usermod: usermod -G reads a group name made of digits as a
// gid ("27" would be sudo's), gpasswd takes the group by its name alone.
Status LocalAccounts::changeMembership(const char* change, std::string_view user, std::string_view group) const
{
    std::vector<std::string> argv = prefixed("gpasswd", true);
    argv.insert(argv.end(), { change, std::string(user), "--", std::string(group) });
    return run(argv, kGroupNotFound);
}

Status LocalAccounts::existing(std::string_view name) const
{
    // The form of the name is checked before passwd is read, so a malformed name gets
    // checkAccountName's error and not "No such account".
    if (Status valid = checkAccountName(name); !valid)
        return valid;
    const Result<std::vector<PasswdEntry>> entries = passwd();
    if (!entries)
        return entries.status();
    for (const PasswdEntry& entry : *entries)
        if (entry.name == name)
            return Status::ok();
    return Status::error("No such account", kUserNotFound);
}

Status LocalAccounts::createUser(const NewUser& user) const
{
    if (Status valid = checkAccountName(user.name); !valid)
        return valid;
    // Checked before useradd runs, so that a refused password creates nothing. The length 3 is
    // spelled out because a view made from the bare literal would end at its NUL.
    if (user.password.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos)
        return Status::error("A password cannot hold line ends", kInvalidParameter);
    std::vector<std::string> argv = prefixed("useradd", false);
    // With -M useradd creates no home folder; a -d below only records the path.
    argv.push_back("-M");
    if (!user.gecos.empty())
        argv.insert(argv.end(), { "-c", user.gecos });
    if (!user.home.empty())
        argv.insert(argv.end(), { "-d", user.home });
    if (user.primaryGroup)
        argv.insert(argv.end(), { "-g", std::to_string(*user.primaryGroup) });
    // The "--" ends the options, so the tool reads what follows as a name even if it begins with a
    // dash.
    argv.insert(argv.end(), { "--", user.name });
    if (Status added = run(argv, kGroupNotFound); !added)
        return added;
    // The account exists from here on; a later step that fails takes it away
    // again, so a failed creation leaves nothing behind. Side values left
    // under the name by an account deleted with the system's own tools are
    // no part of this one.
    Status done = m_side.remove(user.name);
    if (done && !user.password.empty())
        done = setPassword(user.name, user.password);
    // Gathers the ageing options for a single chage run. It comes after setPassword because
    // chpasswd sets the date of the last change to today, which would undo the 0 that -d writes.
    std::vector<std::string> ages = prefixed("chage", true);
    if (user.expire)
        ages.insert(ages.end(), { "-E", std::to_string(*user.expire) });
    if (user.maximumAge)
        ages.insert(ages.end(), { "-M", std::to_string(*user.maximumAge) });
    if (user.mustChange)
        ages.insert(ages.end(), { "-d", "0" });
    // A size of 1 at "/" or 3 elsewhere is the bare start from prefixed. An expiry of 20000 adds
    // "-E" and "20000", making it 3 or 5, and chage runs. Without options chage would ask for the
    // values interactively.
    if (done && ages.size() > (m_root.isSystemRoot() ? 1u : 3u)) {
        ages.insert(ages.end(), { "--", user.name });
        done = run(ages, kUserNotFound);
    }
    // The lock comes after the password: -L puts a "!" before the hash, and a chpasswd run after
    // it would write a fresh hash without one.
    if (done && user.lock)
        done = run(
            [&] {
                std::vector<std::string> lock = prefixed("usermod", false);
                lock.insert(lock.end(), { "-L", "--", user.name });
                return lock;
            }(),
            kUserNotFound);
    if (done && !user.side.empty())
        done = m_side.set(user.name, user.side);
    // The results of the undo steps are dropped, so the caller gets the error of the step that
    // failed first.
    if (!done) {
        std::vector<std::string> undo = prefixed("userdel", false);
        undo.insert(undo.end(), { "--", user.name });
        (void)run(undo, kUserNotFound);
        (void)m_side.remove(user.name);
    }
    return done;
}

Status LocalAccounts::deleteUser(std::string_view name) const
{
    if (Status found = existing(name); !found)
        return found;
    // The side values go first and come back should userdel fail, so a
    // failed deletion leaves the account whole.
    const SideValues side = m_side.valuesOf(name);
    // Returns while the account is still untouched, as userdel has not run yet.
    if (Status removed = m_side.remove(name); !removed)
        return removed;
    std::vector<std::string> argv = prefixed("userdel", false);
    argv.insert(argv.end(), { "--", std::string(name) });
    const Status done = run(argv, kUserNotFound);
    if (!done && !side.empty())
        (void)m_side.set(name, side);
    if (!done)
        return done;
    // userdel leaves the failed-logon tally, kept by name: an account made
    // later under the name would start locked out.
    return moveTally(name, {});
}

Status LocalAccounts::renameUser(std::string_view name, std::string_view newName) const
{
    if (Status found = existing(name); !found)
        return found;
    if (Status valid = checkAccountName(newName); !valid)
        return valid;
    // Whether the new name is free is left to usermod: its status 9 comes back as kUserExists,
    // before the side values or the tally have moved.
    std::vector<std::string> argv = prefixed("usermod", false);
    argv.insert(argv.end(), { "-l", std::string(newName), "--", std::string(name) });
    if (Status done = run(argv, kUserNotFound); !done)
        return done;
    // Side values that cannot follow give the account its old name back, so
    // a failed rename leaves it as it was.
    Status moved = m_side.rename(name, newName);
    // The failed-logon tally is kept by name: it follows the account, so the
    // rename lifts no lockout and hands none to a later account of the old name.
    if (moved) {
        // By now the account and its side values carry the new name. If the tally cannot follow,
        // the side values go back here and the account in the block below, the reverse of the
        // order they were changed in.
        moved = moveTally(name, newName);
        if (!moved)
            (void)m_side.rename(newName, name);
    }
    if (!moved) {
        std::vector<std::string> back = prefixed("usermod", false);
        back.insert(back.end(), { "-l", std::string(name), "--", std::string(newName) });
        (void)run(back, kUserNotFound);
    }
    return moved;
}

Status LocalAccounts::setPassword(std::string_view name, std::string_view password) const
{
    if (Status found = existing(name); !found)
        return found;
    // chpasswd reads one "name:password" per line, so a line end inside the password would cut it
    // short and start another entry.
    if (password.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return Status::error("A password cannot hold line ends", kInvalidParameter);
    std::vector<std::string> argv = prefixed("chpasswd", true);
    // Outside "/" chpasswd cannot take its PAM path: there are no PAM files
    // in the root, so it hashes itself.
    if (!m_root.isSystemRoot())
        argv.insert(argv.end(), { "-c", "SHA512" });
    // chpasswd splits at the first colon, so the password may hold colons: "a:b" for user1 is sent
    // as "user1:a:b".
    std::string input = std::string(name) + ':' + std::string(password) + '\n';
    Status done = run(argv, kUserNotFound, input);
    std::fill(input.begin(), input.end(), '\0');
    return done;
}

Status LocalAccounts::setDisabled(std::string_view name, bool disabled) const
{
    Result<UserAccount> account = user(name);
    if (!account)
        return account.status();
    std::vector<std::string> argv = prefixed("usermod", false);
    // Locking runs without looking at the present state, while enabling has to know which of lock
    // and expiry applies.
    if (disabled) {
        argv.push_back("-L");
    } else {
        // Lock and expiry live in shadow: one that cannot be read (an
        // ordinary user's) shows every account enabled, and leaving the
        // account as it is would be reported done.
        if (const Result<std::string> shadow = readTextFile(m_root.file("etc/shadow"));
            !shadow && shadow.status().code() != kFileNotFound)
            return shadow.status();
        // Nothing to lift: usermod would be started without any change to make.
        if (!account->locked() && !account->expired(today()))
            return Status::ok();
        // Both can apply in one run. On day 19500 a locked account that expired on day 19000 gets
        // -U and -e with an empty date, which removes the expiry; one that expires on day 20000
        // gets -U alone and keeps its date.
        if (account->locked())
            argv.push_back("-U");
        if (account->expired(today()))
            argv.insert(argv.end(), { "-e", "" });
    }
    argv.insert(argv.end(), { "--", std::string(name) });
    return run(argv, kUserNotFound);
}

Status LocalAccounts::clearLockout(std::string_view name) const
{
    if (Status found = existing(name); !found)
        return found;
    const std::filesystem::path folder = tallyFolder();
    // faillock is not one of the shadow-utils tools, so prefixed is not used: the root reaches it
    // through the folder given to --dir.
    const Result<int> exitCode
        = runTool({ "faillock", "--dir", folder.string(), "--user", std::string(name), "--reset" }, {});
    if (!exitCode)
        return exitCode.status();
    // faillock's own codes, which are not shadow-utils': 3 when the tally
    // cannot be opened, 4 when it cannot be cleared. Why is the file's: an
    // ordinary user's faillock may not write another account's tally.
    if (*exitCode != 3 && *exitCode != 4)
        return toolStatus(*exitCode, kUserNotFound, "faillock");
    const std::filesystem::path tally = folder / name;
    // Asks with the effective ids, which decide whether a file may be opened; plain access(2)
    // would use the real ones. If the tally turns out to be accessible, the error is a general
    // failure with no reason added.
    const int error = ::faccessat(AT_FDCWD, tally.c_str(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;
    return Status::error("Cannot clear the failed-logon tally of " + std::string(name)
            + (error == 0 ? std::string() : ": " + std::string(std::strerror(error))),
        error == EACCES || error == EPERM || error == EROFS ? kAccessDenied : kGenFailure);
}

Status LocalAccounts::setMaximumAge(std::string_view name, std::int64_t days) const
{
    if (Status found = existing(name); !found)
        return found;
    std::vector<std::string> argv = prefixed("chage", true);
    argv.insert(argv.end(), { "-M", std::to_string(days), "--", std::string(name) });
    return run(argv, kUserNotFound);
}

Status LocalAccounts::setExpiry(std::string_view name, std::int64_t days) const
{
    if (Status found = existing(name); !found)
        return found;
    std::vector<std::string> argv = prefixed("chage", true);
    // Every negative count becomes -1, which chage takes as no expiry: -5 is sent as -1, 20000 as
    // itself.
    argv.insert(argv.end(), { "-E", std::to_string(days < 0 ? -1 : days), "--", std::string(name) });
    return run(argv, kUserNotFound);
}

Status LocalAccounts::setMustChange(std::string_view name, bool mustChange) const
{
    if (Status found = existing(name); !found)
        return found;
    std::vector<std::string> argv = prefixed("chage", true);
    // Clearing the mark writes today's date, since the 0 has replaced the former one. A maximum
    // age therefore counts from today again.
    argv.insert(argv.end(), { "-d", mustChange ? "0" : std::to_string(today()), "--", std::string(name) });
    return run(argv, kUserNotFound);
}

Status LocalAccounts::modify(std::string_view name, const UserChanges& changes) const
{
    if (Status found = existing(name); !found)
        return found;
    std::vector<std::string> argv = prefixed("usermod", false);
    // An empty text is a change too and clears the field; only an absent value leaves the field
    // out of the command.
    if (changes.gecos)
        argv.insert(argv.end(), { "-c", *changes.gecos });
    // Without -m, usermod records the new path and moves no files.
    if (changes.home)
        argv.insert(argv.end(), { "-d", *changes.home });
    if (changes.primaryGroup)
        argv.insert(argv.end(), { "-g", std::to_string(*changes.primaryGroup) });
    // The vector still has the size prefixed gave it, so no change was asked for and the call
    // succeeds without running usermod.
    if (argv.size() == (m_root.isSystemRoot() ? 1u : 3u))
        return Status::ok();
    argv.insert(argv.end(), { "--", std::string(name) });
    // existing has already found the user, so status 6 is about the group given with -g.
    return run(argv, kGroupNotFound);
}

Status LocalAccounts::setSideValues(std::string_view name, const SideValues& values) const
{
    if (Status found = existing(name); !found)
        return found;
    return m_side.set(name, values);
}

SideValues LocalAccounts::sideValues(std::string_view key) const
{
    return m_side.valuesOf(key);
}

Status LocalAccounts::setSideEntry(std::string_view key, const SideValues& values) const
{
    return m_side.set(key, values);
}

Status LocalAccounts::addToGroup(std::string_view user, std::string_view group) const
{
    if (Status found = existing(user); !found)
        return found;
    // A malformed group name is reported as a group that does not exist, in place of
    // checkAccountName's own error.
    if (Status valid = checkAccountName(group); !valid)
        return Status::error("Bad group name", kGroupNotFound);
    const Result<GroupEntry> found = groupNamed(groups(), group);
    if (!found)
        return found.status();
    // Answered from the group file before gpasswd runs, because toolStatus has no exit status that
    // becomes kMemberInAlias.
    if (std::find(found->members.begin(), found->members.end(), user) != found->members.end())
        return Status::error("Already a member", kMemberInAlias);
    return changeMembership("-a", user, group);
}

Status LocalAccounts::removeFromGroup(std::string_view user, std::string_view group) const
{
    // Loads the whole account where addToGroup only asks existing, because the primary gid is
    // compared below.
    Result<UserAccount> account = this->user(user);
    if (!account)
        return account.status();
    const Result<GroupEntry> found = groupNamed(groups(), group);
    if (!found)
        return found.status();
    // Tested before the member list: the primary group is set by the gid in passwd, and the group
    // line need not name the user, who would then be reported as "Not a member".
    if (found->gid == account->passwd.gid)
        return Status::error("The primary group cannot be left", kMembersPrimaryGroup);
    if (std::find(found->members.begin(), found->members.end(), user) == found->members.end())
        return Status::error("Not a member", kMemberNotInAlias);
    return changeMembership("-d", user, group);
}

Status LocalAccounts::writeSettings(std::string_view relative, SettingsSyntax syntax,
    const std::vector<std::pair<std::string, std::string>>& settings) const
{
    const std::filesystem::path file = m_root.file(relative);
    // The settings files are the system's: their lock is the project's own,
    // beside the side store, and one for all of them.
    const Result<UniqueFd> lock = lockForChange(m_root.file("var/lib/tarnwell/settings"));
    if (!lock)
        return lock.status();
    // Read under the lock, which is held until the function returns. A text read before it could
    // lack another process's change, and writing it back would drop that change.
    Result<std::string> text = readTextFile(file);
    // A missing file counts as empty and is created below. With any other failure the old lines
    // are unknown, and writing would replace them with just the given keys.
    if (!text && text.status().code() != kFileNotFound)
        return text.status();
    std::string changed = text ? *text : std::string();
    // Each key is applied to the result of the one before, so if a key is given twice the later
    // value stands.
    for (const auto& [key, value] : settings)
        changed = withSetting(changed, key, value, syntax);
    std::error_code ignored;
    const auto permissions = std::filesystem::status(file, ignored).permissions();
    // The replacement is a new file, so the old mode has to be handed on: a file with 0640 keeps
    // 0640. A file that did not exist gets 0644.
    const unsigned mode
        = text && permissions != std::filesystem::perms::unknown ? static_cast<unsigned>(permissions) & 07777u : 0644u;
    return writeTextFileAtomically(file, changed, mode);
}

} // namespace tw::accounts
