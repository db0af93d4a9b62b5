/*
 * Builds the lists of local users and SMB sessions for this computer. LoggedOnUsers drives the
 * work: LoadedProfileKeys turns login records into SID texts, ProfileKeySid parses each text back
 * into a SID, and an account lookup gives its name and domain. The SMB sessions follow, each
 * shaped by SessionRecord. One running counter numbers both lists, so the local pass has to come
 * first.
 */
#include "agentmodule/src/logons/LoggedOnUsers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <utmp.h>

#include "platform/codec/CharClass.h"
#include "platform/security/Accounts.h"

namespace tw::quenra::logons {
namespace {

constexpr std::size_t kMaxSubAuthorities = 8;

// The decimal number at the start of `text` and what follows it.
std::optional<std::uint64_t> number(std::string_view& text)
{
    // For an unsigned type from_chars takes neither a sign nor leading spaces, and it reports a
    // value beyond 64 bits as an error. On failure `text` is left as it was.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

} // namespace

std::vector<std::string> LoadedProfileKeys(const std::string& utmpPath)
{
    std::vector<std::string> keys;
    std::ifstream file(utmpPath, std::ios::binary);
    utmp entry {};
    // Only whole records count: a cut-off record at the end fails the read and ends the loop, as
    // does a file that did not open.
    while (file.read(reinterpret_cast<char*>(&entry), sizeof entry)) {
        if (entry.ut_type != USER_PROCESS)
            continue;
        // A name that fills ut_user has no terminating NUL, so the length is bounded by the field
        // size.
        const std::string user(entry.ut_user, strnlen(entry.ut_user, sizeof entry.ut_user));
        passwd record {};
        passwd* found = nullptr;
        std::string buffer(16384, '\0');
        // An unknown user is reported as success with a null result, so both have to be tested.
        // Either way the entry is skipped.
        if (::getpwnam_r(user.c_str(), &record, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
            continue;
        std::string key = tw::secdesc::userSid(found->pw_uid).toString();
        // Duplicates are found by SID and not by login name, so two names with the same uid give
        // one key.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    }
    return keys;
}

std::optional<tw::secdesc::Sid> ProfileKeySid(std::string_view key)
{
    if (tw::text::EqualsNoCase(key, ".default") || key.find("Classes") != std::string_view::npos)
        return std::nullopt;
    if (!key.starts_with("S-"))
        return std::nullopt;
    key.remove_prefix(2);
    std::vector<std::uint64_t> fields;
    // Room for the revision, the authority and eight sub-authorities, ten numbers in all. Reading
    // stops there, so "S-1-5-21-1-2-3-4-5-6-7-8-9" yields the SID ending in "-7".
    while (fields.size() < kMaxSubAuthorities + 2) {
        const std::optional<std::uint64_t> value = number(key);
        if (!value)
            break;
        fields.push_back(*value);
        if (!key.starts_with('-'))
            break;
        key.remove_prefix(1);
    }
    // The revision counts towards the three numbers but is not passed on to the Sid. The authority
    // must fit 32 bits, like each sub-authority below.
    if (fields.size() < 3 || fields[1] > 0xFFFFFFFFu)
        return std::nullopt;
    std::vector<std::uint32_t> subAuthorities;
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (fields[i] > 0xFFFFFFFFu)
            return std::nullopt;
        subAuthorities.push_back(static_cast<std::uint32_t>(fields[i]));
    }
    return tw::secdesc::Sid(fields[1], std::move(subAuthorities));
}

Record SessionRecord(const tw::shares::SmbSession& session, const std::string& computerName)
{
    std::string user = session.userName;
    std::string domain;
    // A negative uid means there is no account to look up, and the session's own user name stays.
    if (session.uid >= 0) {
        if (auto account = tw::secdesc::lookupSid(tw::secdesc::userSid(static_cast<uid_t>(session.uid)))) {
            user = account->name;
            domain = account->domain;
        }
    }
    std::string flags;
    if (session.guest)
        flags = "Guest";
    if (!session.encrypted)
        flags += flags.empty() ? "Noencryption" : ", Noencryption";
    return { { "idle_time", std::int64_t { 0 } }, { "num_opens", std::int64_t { session.openCount } },
        { "time", session.connectedSeconds }, { "client", session.dialect }, { "computer", domain },
        { "server", computerName }, { "transport", session.transport }, { "user_flags", flags }, { "username", user } };
}

LoggedOnResult LoggedOnUsers(
    const std::string& utmpPath, const std::string& computerName, const tw::shares::SmbSessions& server)
{
    LoggedOnResult result;
    // Advances only when a record is added, so skipped keys leave no gap: after local records "0"
    // and "1" the first session is "2".
    std::size_t next = 0;
    for (const std::string& key : LoadedProfileKeys(utmpPath)) {
        const std::optional<tw::secdesc::Sid> sid = ProfileKeySid(key);
        if (!sid)
            continue;
        auto account = tw::secdesc::lookupSid(*sid);
        if (!account)
            continue;
        result.local.push_back({ std::to_string(next++),
            { { "server", computerName }, { "domain", account->domain }, { "username", account->name } } });
    }
    const Result<std::vector<tw::shares::SmbSession>> sessions = server.list(std::chrono::system_clock::now());
    if (sessions.isOk()) {
        for (const tw::shares::SmbSession& session : *sessions)
            result.session.push_back({ std::to_string(next++), SessionRecord(session, computerName) });
    }
    return result;
}

} // namespace tw::quenra::logons
