/*
 * Lists groups with their members and changes memberships, presenting the same local group data as
 * either Local or Global groups. Queries take one copy of the users and groups and work on that,
 * because a user can belong to a group through the primary gid as well as through the group's
 * member list. Changes go through addMember and removeMember, which return numeric codes, 0 for
 * success. The public functions turn other codes into error text. The kind alters names, keys,
 * codes and messages, not which groups exist.
 */
#include "agentmodule/src/accounts/Groups.h"

#include <algorithm>

#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/security/SecurityText.h"
#include "platform/accounts/AccountErrors.h"
#include "platform/codec/CharClass.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::accounts {
namespace {

using tw::accounts::GroupEntry;
using tw::accounts::LocalAccounts;
using tw::accounts::PasswdEntry;

// Global groups report membership conflicts with these two codes in place of the alias codes; see
// membershipCode.
constexpr std::uint32_t kUserInGroup = 2236;
constexpr std::uint32_t kUserNotInGroup = 2237;
// Windows SID_NAME_USE numbers, passed to sidNameUseText to label a member.
constexpr int kSidTypeUser = 1;
constexpr int kSidTypeDeleted = 6;

// Both lists are held together because membership can only be worked out from the two of them.
struct Databases {
    std::vector<PasswdEntry> users;
    std::vector<GroupEntry> groups;
};

std::optional<Databases> readDatabases(const LocalAccounts& accounts)
{
    auto users = accounts.passwd();
    auto groups = accounts.groups();
    // Half the data would give incomplete member lists, so one failed read makes the whole result
    // empty.
    if (!users || !groups)
        return std::nullopt;
    return Databases { std::move(*users), std::move(*groups) };
}

// Users whose primary gid is the group's come first, in passwd order, then the listed names not
// yet present. A user who is in the group both ways therefore appears once.
std::vector<std::string> membersOf(const Databases& data, const GroupEntry& group)
{
    std::vector<std::string> members;
    for (const PasswdEntry& user : data.users)
        if (user.gid == group.gid)
            members.push_back(user.name);
    for (const std::string& member : group.members)
        if (std::find(members.begin(), members.end(), member) == members.end())
            members.push_back(member);
    return members;
}

bool isUser(const Databases& data, std::string_view name)
{
    return std::any_of(data.users.begin(), data.users.end(), [&](const PasswdEntry& u) { return u.name == name; });
}

std::string key(std::string_view prefix, std::size_t n)
{
    return std::string(prefix) + std::to_string(n);
}

KeyedRecord groupRecord(const Databases& data, const GroupEntry& group, GroupKind kind, std::string_view members)
{
    // The comment is always empty text, but the key is there for every group.
    KeyedRecord record { group.name, { { "comment", std::string() } } };
    if (kind == GroupKind::Global)
        record.fields.push_back({ "group_id", static_cast<std::int64_t>(static_cast<std::int32_t>(group.gid)) });
    // The default differs by kind: a local group lists its members unless `members` is "0", a
    // global group only when it is "1". Without members the "members" count is left out too.
    const bool wanted = kind == GroupKind::Local ? members != "0" : members == "1";
    if (!wanted)
        return record;
    // "2" gives local members as "<domain>\<name>" and drops the usage keys.
    const bool domainForm = kind == GroupKind::Local && members == "2";
    const std::string domain = secdesc::localDomainName();
    std::size_t n = 0;
    for (const std::string& member : membersOf(data, group)) {
        record.fields.push_back({ key("member_", n), domainForm ? domain + "\\" + member : member });
        // A listed member without a passwd entry is labelled with the deleted type.
        if (kind == GroupKind::Local && !domainForm)
            record.fields.push_back({ key("usage_", n),
                std::string(security::sidNameUseText(isUser(data, member) ? kSidTypeUser : kSidTypeDeleted)) });
        ++n;
    }
    // Keys count from 0, so three members give member_0 to member_2 and a count of 3.
    record.fields.push_back({ "members", static_cast<std::int64_t>(n) });
    return record;
}

// The kind of group a script names, or nothing with `error` saying which
// kinds there are.
std::optional<GroupKind> kindOf(std::string_view type, std::string& error)
{
    if (text::EqualsNoCase(type, "local"))
        return GroupKind::Local;
    if (text::EqualsNoCase(type, "global"))
        return GroupKind::Global;
    error = "Type must be Local or Global.";
    return std::nullopt;
}

// A local group's member may be given as "<computer>\<name>"; another
// domain's accounts are not known here.
std::optional<std::string> memberName(std::string_view member)
{
    // Splits at the first backslash. A name without one is returned as it is; a prefix that is not
    // this computer gives nothing, which the callers report as ERROR_NONE_MAPPED.
    const std::size_t slash = member.find('\\');
    if (slash == std::string_view::npos)
        return std::string(member);
    if (!secdesc::isLocalComputerName(member.substr(0, slash)))
        return std::nullopt;
    return std::string(member.substr(slash + 1));
}

// The codes as each kind of group reports them.
std::uint32_t membershipCode(const Status& status, GroupKind kind)
{
    // Only the two alias codes change, and only for global groups; other codes pass through as
    // they are.
    const std::uint32_t code = codeOf(status);
    if (kind == GroupKind::Global && code == tw::accounts::kMemberInAlias)
        return kUserInGroup;
    if (kind == GroupKind::Global && code == tw::accounts::kMemberNotInAlias)
        return kUserNotInGroup;
    return code;
}

std::uint32_t addMember(const LocalAccounts& accounts, GroupKind kind, std::string_view group, std::string_view user)
{
    // Only local groups resolve a computer prefix; for a global group the name goes on unchanged,
    // backslash included.
    const std::optional<std::string> name = kind == GroupKind::Local ? memberName(user) : std::string(user);
    if (!name)
        return winerror::ERROR_NONE_MAPPED;
    return membershipCode(accounts.addToGroup(*name, group), kind);
}

std::uint32_t removeMember(const LocalAccounts& accounts, GroupKind kind, std::string_view group, std::string_view user)
{
    const std::optional<std::string> name = kind == GroupKind::Local ? memberName(user) : std::string(user);
    if (!name)
        return winerror::ERROR_NONE_MAPPED;
    return membershipCode(accounts.removeFromGroup(*name, group), kind);
}

// The format must hold two "%s", as replace throws when find has no match. The second search
// starts behind the inserted text, so a "%s" within `first` is not taken for the second
// placeholder.
std::string filled(std::string_view format, std::string_view first, std::string_view second)
{
    std::string text(format);
    const std::size_t at = text.find("%s");
    text.replace(at, 2, first);
    text.replace(text.find("%s", at + first.size()), 2, second);
    return text;
}

} // namespace

std::optional<Records> GetAllGroups(const LocalAccounts& accounts, GroupKind kind, std::string_view members)
{
    const std::optional<Databases> data = readDatabases(accounts);
    // An empty group list counts as a failure here, so a returned value holds at least one group.
    if (!data || data->groups.empty())
        return std::nullopt;
    Records records;
    for (const GroupEntry& group : data->groups)
        records.push_back(groupRecord(*data, group, kind, members));
    return records;
}

std::optional<KeyedRecord> GetGroup(
    const LocalAccounts& accounts, GroupKind kind, std::string_view group, std::string_view members)
{
    const std::optional<Databases> data = readDatabases(accounts);
    if (!data)
        return std::nullopt;
    // Names are compared exactly, case included, and the first match is used. An unknown group and
    // unreadable data both give nothing.
    for (const GroupEntry& entry : data->groups)
        if (entry.name == group)
            return groupRecord(*data, entry, kind, members);
    return std::nullopt;
}

bool GetAccountGroups(const LocalAccounts& accounts, GroupKind kind, std::string_view account,
    std::vector<std::string>& groups, std::string& error)
{
    groups.clear();
    error.clear();
    const std::string_view context = kind == GroupKind::Local ? "NetUserGetLocalGroups()" : "NetUserGetGroups()";
    const auto user = accounts.user(account);
    // The databases are read only once the user is known to exist, so an unknown account reports
    // its own code and a failed read the general failure code.
    const std::optional<Databases> data = user ? readDatabases(accounts) : std::nullopt;
    if (!user || !data) {
        error = FormatErrorText(
            user ? static_cast<std::uint32_t>(tw::accounts::kGenFailure) : codeOf(user.status()), context)
                    .text;
        return false;
    }
    // The primary group counts even when its member list does not name the account. The kind plays
    // no part here: it only picks the call named in the error text.
    for (const GroupEntry& group : data->groups)
        if (group.gid == user->passwd.gid
            || std::find(group.members.begin(), group.members.end(), account) != group.members.end())
            groups.push_back(group.name);
    return true;
}

// Brings the memberships in line with `wanted` by comparing it with the current groups, adding
// first and removing afterwards. With current "users, audio" and wanted "audio, video", it adds to
// video and then removes from users. A failed change is noted in `errors` and the rest still run,
// so false can mean a partial update.
bool SetAccountGroups(const LocalAccounts& accounts, GroupKind kind, std::string_view account,
    const std::vector<std::string>& wanted, std::vector<std::string>& errors)
{
    errors.clear();
    std::vector<std::string> current;
    std::string error;
    if (!GetAccountGroups(accounts, kind, account, current, error)) {
        errors.push_back(error);
        return false;
    }
    const bool local = kind == GroupKind::Local;
    // Runs parallel to `current`; entries still false after the first loop are the groups to
    // leave.
    std::vector<bool> keep(current.size(), false);
    bool result = true;
    for (const std::string& group : wanted) {
        bool found = false;
        for (std::size_t i = 0; i < current.size(); ++i)
            if (current[i] == group)
                found = keep[i] = true;
        if (found)
            continue;
        if (const std::uint32_t code = addMember(accounts, kind, group, account); code != 0) {
            errors.push_back(FormatErrorText(code,
                filled(local ? "NetLocalGroupAddMembers(Account=%s,Group=%s)" : "NetGroupAddUser(Account=%s,Group=%s)",
                    account, group))
                                 .text);
            result = false;
        }
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (keep[i])
            continue;
        const std::uint32_t code = removeMember(accounts, kind, current[i], account);
        // An account reported as not found has no membership left to remove, so this code is not
        // an error.
        if (code == 0 || code == tw::accounts::kUserNotFound)
            continue;
        errors.push_back(FormatErrorText(code,
            filled(local ? "NetLocalGroupDelMembers(Account=%s,Group=%s)" : "NetGroupDelUser(Account=%s,Group=%s)",
                account, current[i]))
                             .text);
        result = false;
    }
    return result;
}

bool AddUserToGroup(const LocalAccounts& accounts, std::string_view group, std::string_view type, std::string_view user,
    std::string& error)
{
    error.clear();
    // An unknown type ends the call before any account data is touched, with `error` already
    // filled by kindOf.
    const std::optional<GroupKind> kind = kindOf(type, error);
    if (!kind)
        return false;
    const std::uint32_t code = addMember(accounts, *kind, group, user);
    if (code != 0)
        error = FormatErrorText(code, filled("Error adding %s to %s", user, group)).text;
    return code == 0;
}

bool DeleteUserFromGroup(const LocalAccounts& accounts, std::string_view group, std::string_view type,
    std::string_view user, std::string& error)
{
    error.clear();
    // The type picks both the codes and the wording of the message. It is compared without regard
    // to case, so "LOCAL" works as well.
    const std::optional<GroupKind> kind = kindOf(type, error);
    if (!kind)
        return false;
    const std::uint32_t code = removeMember(accounts, *kind, group, user);
    if (code != 0)
        error = FormatErrorText(code,
            filled(*kind == GroupKind::Local ? "Error deleteing %s from %s" : "Error deleting %s from %s", user, group))
                    .text;
    return code == 0;
}

} // namespace tw::quenra::accounts
