/*
 * Reads and changes the machine's audit policy and account policy, and gives the platform version
 * and a file's security text. The audit calls open the policy of the named server and read it
 * before they answer or write. The account policy runs on one table of fields: reading takes a
 * field's text from its settings file or the side store and turns it into seconds or a count, and
 * writing makes the reverse trip. The fields form two levels, 0 and 3, that succeed or fail apart.
 * SetNTPolicy starts by reading both, since a level that cannot be read must be left alone.
 */
#include "agentmodule/src/accounts/Policies.h"

#include <cstdlib>

#include "agentmodule/src/accounts/AccountSids.h"
#include "agentmodule/src/accounts/UserInfo.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/privileges/ProcessPrivileges.h"
#include "agentmodule/src/security/SecurityInfo.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/accounts/AccountFiles.h"
#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/rights/AuditPolicy.h"
#include "platform/security/FileSecurity.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::accounts {
namespace {

using tw::accounts::kLongestFaillockTime;
using tw::accounts::LocalAccounts;
using tw::accounts::SettingsSyntax;
using tw::rights::AuditPolicy;

// The position is the category's index in the audit policy: GetAuditedEvents pairs entry i with
// options[i], and kCategoryWords holds the same indexes. A reordered name would stand beside
// another category's settings.
constexpr std::string_view kCategoryNames[] = { "System", "Logon/Logoff", "Object Access", "Privilege Use",
    "Detailed Tracking", "Policy Change", "Account Management", "Directory Service Access", "Domain Account Logon" };

// A word looked for inside an event's name, and the index of the category it selects.
struct CategoryWord {
    std::string_view word;
    std::size_t index;
};
// The first word found wins, so the order matters: "Domain Account Logon" holds three of these
// words and must meet "domain" (8) before "account" (6) and "logon" (1).
constexpr CategoryWord kCategoryWords[] = { { "domain", 8 }, { "account", 6 }, { "tracking", 4 }, { "service", 7 },
    { "logon", 1 }, { "object", 2 }, { "policy", 5 }, { "privilege", 3 }, { "system", 0 } };

// From this day count on, PASS_MAX_DAYS reads as no limit; it is also what is written for one.
constexpr std::int64_t kNoMaximumDays = 99999;

// One account-policy field: where it lives, and its unit.
struct PolicyField {
    std::string_view name;
    std::string_view file; // empty: the side store
    SettingsSyntax syntax;
    std::string_view key;
    std::int64_t unit; // seconds per stored unit; 0: a count
    std::int64_t fallback; // the value when the key is not set
    bool level3;
};

// The rows stand in the order of AccountPolicyValues::values, which ReadAccountPolicy fills by row
// index, so moving a row moves a caller's output.
constexpr PolicyField kPolicyFields[] = {
    { "min_passwd_len", "etc/security/pwquality.conf", SettingsSyntax::Equals, "minlen", 0, 8, false },
    { "max_passwd_age", "etc/login.defs", SettingsSyntax::Blank, "PASS_MAX_DAYS", kSecondsPerDay, kNoMaximumDays,
        false },
    { "min_passwd_age", "etc/login.defs", SettingsSyntax::Blank, "PASS_MIN_DAYS", kSecondsPerDay, 0, false },
    { "force_logoff", "", SettingsSyntax::Blank, "force_logoff", 1, -1, false },
    { "password_hist_len", "etc/security/pwhistory.conf", SettingsSyntax::Equals, "remember", 0, 10, false },
    { "lockout_duration", "etc/security/faillock.conf", SettingsSyntax::Equals, "unlock_time", 1, 600, true },
    { "lockout_observation_window", "etc/security/faillock.conf", SettingsSyntax::Equals, "fail_interval", 1, 900,
        true },
    { "lockout_threshold", "etc/security/faillock.conf", SettingsSyntax::Equals, "deny", 0, 3, true },
};

// The side store's key of settings that belong to no account (":" is in no
// account name).
constexpr std::string_view kPolicyKey = ":policy";

// The number a text starts with: "90 days" gives 90. When no digits were read, strtoll leaves
// `end` at the start, which tells such a text from a true 0; it gives nothing, and the caller's
// fallback applies.
std::optional<std::int64_t> number(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    return end == text->c_str() ? std::nullopt : std::optional<std::int64_t>(value);
}

// Turns a stored value into the policy's seconds or count: 42 days become 42 * 86400 = 3628800.
// With days, kNever / unit is 49710, so 49710 days still give 4294944000 seconds, while 49711
// become kNever.
std::uint32_t toPolicyValue(const PolicyField& field, std::int64_t stored)
{
    if (stored < 0 || (field.key == "PASS_MAX_DAYS" && stored >= kNoMaximumDays))
        return kNever;
    // Days whose seconds pass 32 bits, and so could pass 64, are no limit.
    if (field.unit != 0 && stored > kNever / field.unit)
        return kNever;
    // The division above does not bound a count, so the result is held at kNever before it is
    // narrowed to 32 bits.
    const std::int64_t value = field.unit == 0 ? stored : stored * field.unit;
    return value >= kNever ? kNever : static_cast<std::uint32_t>(value);
}

// The reverse of toPolicyValue, in whole units. For a field in days, 3628800 gives "42", 129600 (a
// day and a half) gives "1", 3600 gives "1" and 0 stays "0".
std::string toStoredText(const PolicyField& field, std::uint32_t value)
{
    // pam_faillock refuses a negative unlock_time and unlocks after its
    // default 600 seconds instead: a lockout without end is its "never".
    if (value == kNever && field.key == "unlock_time")
        return "never";
    // toPolicyValue takes both texts back to kNever: 99999 through its PASS_MAX_DAYS test, -1 as a
    // negative number.
    if (value == kNever)
        return field.key == "PASS_MAX_DAYS" ? std::to_string(kNoMaximumDays) : "-1";
    if (field.unit == 0)
        return std::to_string(value);
    // An age below one day is the shortest the days hold, not 0 days: that
    // is no minimum age, and a maximum age taken for none given.
    return std::to_string(value != 0 && value < field.unit ? 1 : value / field.unit);
}

bool isFaillockTime(const PolicyField& field)
{
    return field.key == "unlock_time" || field.key == "fail_interval";
}

// A value the file's reader would not keep as given.
bool keptAsGiven(const PolicyField& field, std::uint32_t value)
{
    // kNever passes for this key because toStoredText has the word "never" for it; fail_interval
    // has no such word and is held to the limit alone.
    if (field.key == "unlock_time")
        return value <= kLongestFaillockTime || value == kNever;
    return !isFaillockTime(field) || value <= kLongestFaillockTime;
}

// The value in force for what the file holds: pam_faillock takes its
// default for a time it refuses.
std::int64_t valueInForce(const PolicyField& field, std::int64_t stored)
{
    return isFaillockTime(field) ? tw::accounts::faillockTimeInForce(stored, field.fallback) : stored;
}

// Drops the reason a policy did not open, since the callers report just true or false.
std::optional<AuditPolicy> openAudit(std::string_view server)
{
    Result<AuditPolicy> policy = AuditPolicy::open(server);
    if (!policy)
        return std::nullopt;
    return std::move(*policy);
}

} // namespace

// The three lists run in parallel, one entry per category. They are emptied first, so a failed
// call leaves them empty and `mode` as it was.
bool GetAuditedEvents(std::string_view server, AuditedEvents& events)
{
    events.names.clear();
    events.success.clear();
    events.failure.clear();
    const std::optional<AuditPolicy> policy = openAudit(server);
    // A policy that did not open is turned into a failed read, so one test covers both failures.
    const auto read = policy ? policy->read() : Result<AuditPolicy::Events>(Status::error("closed", 1722));
    if (!read)
        return false;
    events.mode = read->enabled ? "Enabled" : "Disabled";
    for (std::size_t i = 0; i < AuditPolicy::kCategoryCount; ++i) {
        events.names.emplace_back(kCategoryNames[i]);
        events.success.emplace_back((read->options[i] & AuditPolicy::kSuccess) ? "1" : "");
        events.failure.emplace_back((read->options[i] & AuditPolicy::kFailure) ? "1" : "");
    }
    return true;
}

bool SetAuditedEvent(std::string_view server, std::string_view event, std::string_view options)
{
    const std::optional<AuditPolicy> policy = openAudit(server);
    const auto read = policy ? policy->read() : Result<AuditPolicy::Events>(Status::error("closed", 1722));
    if (!read)
        return false;
    std::optional<std::size_t> category;
    // Each name GetAuditedEvents gives leads back to its own category here: "Detailed Tracking"
    // finds "tracking" (4), "Logon/Logoff" finds "logon" (1).
    for (const CategoryWord& row : kCategoryWords) {
        if (text::ContainsNoCase(event, row.word)) {
            category = row.index;
            break;
        }
    }
    // The words add up: "Success,Failure" gives kSuccess + kFailure. Options with none of the
    // three words leave 0 and are refused before anything is written.
    std::uint32_t value = 0;
    value += text::ContainsNoCase(options, "none") ? AuditPolicy::kNone : 0;
    value += text::ContainsNoCase(options, "success") ? AuditPolicy::kSuccess : 0;
    value += text::ContainsNoCase(options, "failure") ? AuditPolicy::kFailure : 0;
    if (!category || *category >= AuditPolicy::kCategoryCount || value == 0)
        return false;
    // The other entries stay 0, as all of them do in SetAuditMode's write. The mode just read is
    // passed back, so setting one event does not switch auditing on or off.
    std::array<std::uint32_t, AuditPolicy::kCategoryCount> changes {};
    changes[*category] = value;
    return policy->write(read->enabled, changes).isOk();
}

// A mode that holds "enable" in any case, such as the "Enabled" of GetAuditedEvents, turns
// auditing on; any other text, an empty one too, turns it off.
bool SetAuditMode(std::string_view server, std::string_view mode)
{
    const std::optional<AuditPolicy> policy = openAudit(server);
    if (!policy || !policy->read())
        return false;
    return policy->write(text::ContainsNoCase(mode, "enable"), {}).isOk();
}

// A level that fails keeps its values at 0, which could pass for real settings, so callers must
// look at level0 and level3 first.
AccountPolicyValues ReadAccountPolicy(const LocalAccounts& accounts)
{
    AccountPolicyValues policy;
    // login.defs carries level 0 and faillock.conf level 3: a file that is
    // there but cannot be read fails its level. The other files may be
    // missing; their keys then keep the tools' defaults.
    const Result<std::string> defs = accounts.readSettings("etc/login.defs");
    const Result<std::string> faillock = accounts.readSettings("etc/security/faillock.conf");
    policy.level0 = defs.isOk();
    // Code 2 is a file that is not there: level 3 then counts as read and rests on the fallbacks
    // in the table. login.defs has no such exception.
    policy.level3 = faillock.isOk() || faillock.status().code() == 2;
    const tw::accounts::SideValues side = accounts.sideValues(kPolicyKey);
    for (std::size_t i = 0; i < std::size(kPolicyFields); ++i) {
        const PolicyField& field = kPolicyFields[i];
        if (!(field.level3 ? policy.level3 : policy.level0))
            continue;
        std::optional<std::string> text;
        if (field.file.empty()) {
            const auto found = side.find(std::string(field.key));
            if (found != side.end())
                text = found->second;
        } else {
            const Result<std::string> content = accounts.readSettings(field.file);
            if (content)
                text = field.level3 ? tw::accounts::faillockValue(*content, field.key)
                                    : tw::accounts::settingValue(*content, field.key, field.syntax);
        }
        // The fallback goes through the same conversion as a stored value: without a force_logoff
        // entry, -1 becomes kNever.
        policy.values[i] = toPolicyValue(field, valueInForce(field, number(text).value_or(field.fallback)));
    }
    return policy;
}

int SetNTPolicy(const LocalAccounts& accounts, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, std::string& error)
{
    error = "None";
    if (fields.size() != values.size()) {
        error = "Number of fields and values not the same.";
        return 0;
    }
    const AccountPolicyValues read = ReadAccountPolicy(accounts);
    // A level that could not be read makes the call return 0, yet the other level is still
    // written, and `error` stays "None" if that goes well.
    bool result = read.level0 && read.level3;
    // Level 0 is gathered, checked and written in full before level 3 is looked at, so what is
    // refused in the second pass does not undo the first.
    for (const bool level3 : { false, true }) {
        if (!(level3 ? read.level3 : read.level0))
            continue;
        // Only the keys named are written; each file keeps its other lines.
        std::vector<std::pair<std::string_view, std::pair<std::string, std::string>>> changes;
        bool refused = false;
        // A name that is not in the table is passed over without an error. A field named twice is
        // written twice in the given order, so its last value stands.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (const PolicyField& field : kPolicyFields) {
                if (field.level3 != level3 || fields[i] != field.name)
                    continue;
                const std::uint32_t value = text::DecimalBits(values[i]);
                refused = refused || !keptAsGiven(field, value);
                changes.push_back({ field.file, { std::string(field.key), toStoredText(field, value) } });
            }
        }
        // The error text names the level at fault, info0 or info3; the 0 returned is the result
        // SetNTPolicy hands on.
        auto failed = [&](const Status& status) {
            error = FormatErrorText(static_cast<std::uint32_t>(status.code()),
                level3 ? "NetUserModalsSet() info3" : "NetUserModalsSet() info0")
                        .text;
            return 0;
        };
        // Written, a lockout of more than a week would last ten minutes.
        if (refused)
            return failed(Status::error("out of range", int(winerror::ERROR_INVALID_PARAMETER)));
        // Every file is read before the first is written, so a file that
        // cannot be read leaves the others as they were.
        for (const auto& change : changes) {
            const Result<std::string> current
                = change.first.empty() ? std::string() : accounts.readSettings(change.first);
            // A missing file does not stop the write. A side store field has no file to read and
            // passes as an empty text.
            if (!current && current.status().code() != 2)
                return failed(current.status());
        }
        for (const auto& [file, setting] : changes) {
            // The syntax chosen here must agree with the table's column for the file, or the key
            // would be written in a form ReadAccountPolicy does not look for.
            const Status written = file.empty()
                ? accounts.setSideEntry(kPolicyKey, { { setting.first, setting.second } })
                : accounts.writeSettings(
                    file, file == "etc/login.defs" ? SettingsSyntax::Blank : SettingsSyntax::Equals, { setting });
            if (!written)
                return failed(written);
        }
    }
    return result ? 1 : 0;
}

int GetOSVersion()
{
    return static_cast<int>(hostinfo::localPlatformVersion().major);
}

bool GetFileSecurity(const LocalAccounts& accounts, const std::string& path, std::string& security)
{
    if (!IsPathText(path))
        return false;
    // Enabled before the descriptor is read, and held in a local until the call returns.
    const auto privilege = privileges::enableSecurityPrivilege();
    const Result<secdesc::SecurityDescriptor> descriptor = secdesc::fileSecurityDescriptor(path);
    if (!descriptor)
        return false;
    // Turns the SIDs into names through the caller's accounts. The cache and the descriptor are
    // declared before `info`, which is given both, and so outlive it.
    security::SidNameCache names([&accounts](const secdesc::Sid& sid) { return accountOfSid(accounts, sid); });
    security::SecurityInfo info;
    info.parse(&*descriptor, names);
    security = info.format();
    info.clear();
    return true;
}

} // namespace tw::quenra::accounts
