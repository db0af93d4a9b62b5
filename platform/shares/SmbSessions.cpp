/*
 * Builds the list of SMB sessions from the output of two samba programs. list() runs smbstatus for
 * the JSON report and testparm for the guest account's name, then hands both to parseSmbStatus,
 * which starts no program and takes the time as an argument. The parser first indexes tree
 * connections by session id and open files by process and user, then joins both to each session.
 * Missing or mistyped fields become empty texts, -1 or empty objects, so an incomplete entry does
 * not fail the report.
 */
#include "platform/shares/SmbSessions.h"

#include "platform/posix/ProgramRun.h"
#include "platform/shares/SambaConfig.h"
#include "platform/winerror/WinErrorCodes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>

namespace tw::shares {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::system_clock;

// smbd's tree connection times: "2026-12-17T20:10:46.518836+00:00".
std::optional<Clock::time_point> parseTimestamp(const std::string& text)
{
    // `consumed` receives, through %n, the number of characters read up to the seconds; %n does
    // not count towards the six conversions expected below.
    std::tm fields {};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
            &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed)
        != 6)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(consumed));
    // Drops the fraction of a second. When digits run to the end the search gives npos, which
    // std::min cuts to the length left.
    if (rest.starts_with('.'))
        rest.remove_prefix(std::min(rest.find_first_not_of("0123456789", 1), rest.size()));
    // The offset is how far local time is ahead of UTC, so it is subtracted at the end:
    // 20:10:46+02:00 gives 7200 seconds and thus 18:10:46 UTC. A missing zone counts as UTC, like
    // "Z"; other trailing text rejects the timestamp.
    long offsetSeconds = 0;
    int hours = 0;
    int minutes = 0;
    if ((rest.starts_with('+') || rest.starts_with('-'))
        && std::sscanf(std::string(rest.substr(1)).c_str(), "%d:%d", &hours, &minutes) == 2)
        offsetSeconds = (rest.front() == '-' ? -1 : 1) * (hours * 3600L + minutes * 60L);
    else if (!rest.empty() && rest != "Z")
        return std::nullopt;
    const std::time_t utc = ::timegm(&fields);
    if (utc == -1)
        return std::nullopt;
    return Clock::from_time_t(utc - offsetSeconds);
}

std::string text(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Accepts a JSON integer or a text that starts with one; -1 stands for a value that is absent, of
// another type or out of range.
std::int64_t integer(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return -1;
    if (found->is_number_integer())
        return found->get<std::int64_t>();
    // Process ids come as decimal texts.
    if (found->is_string()) {
        try {
            return std::stoll(found->get<std::string>());
        } catch (const std::exception&) {
            return -1;
        }
    }
    return -1;
}

std::int64_t serverPid(const Json& object)
{
    const auto found = object.find("server_id");
    return found != object.end() && found->is_object() ? integer(*found, "pid") : -1;
}

// Returns a reference, so `report` must outlive its use. The fallback is static for the same
// reason, and looping over it does nothing.
const Json& member(const Json& report, const char* key)
{
    static const Json empty = Json::object();
    const auto found = report.find(key);
    return found != report.end() && found->is_object() ? *found : empty;
}

} // namespace

SmbSessions::SmbSessions(std::string config, std::string smbstatusProgram, std::string testparmProgram)
    : m_config(std::move(config))
    , m_smbstatus(std::move(smbstatusProgram))
    , m_testparm(std::move(testparmProgram))
{
}

SmbSessions SmbSessions::fromEnvironment()
{
    return SmbSessions(sambaConfigFromEnvironment());
}

// Puts the program first, then "-s" and the file when one is configured; the caller appends its
// own options.
std::vector<std::string> SmbSessions::withConfig(const std::string& program) const
{
    std::vector<std::string> arguments { program };
    if (!m_config.empty()) {
        arguments.emplace_back("-s");
        arguments.push_back(m_config);
    }
    return arguments;
}

Result<std::vector<SmbSession>> SmbSessions::list(Clock::time_point now) const
{
    std::vector<std::string> status = withConfig(m_smbstatus);
    status.emplace_back("--json");
    const ProgramRun report = runProgram(status);
    // 127: the program is present but cannot start (a missing library).
    if (report.spawnError != 0 || report.exitCode == 127)
        return Status::error("cannot run " + m_smbstatus, winerror::ERROR_NOT_SUPPORTED);
    if (!report.succeeded())
        return Status::error(m_smbstatus + " failed", winerror::ERROR_GEN_FAILURE);

    // Without testparm no session is taken for a guest's.
    std::vector<std::string> guest { m_testparm, "-s", "--parameter-name=guest account" };
    // testparm takes the configuration file as a plain argument; its "-s" above only suppresses
    // the prompt.
    if (!m_config.empty())
        guest.push_back(m_config);
    const ProgramRun account = runProgram(guest);
    std::string guestAccount = account.succeeded() ? account.output : std::string();
    // Cuts the output at the first newline, leaving the bare account name to compare with.
    guestAccount.erase(std::find(guestAccount.begin(), guestAccount.end(), '\n'), guestAccount.end());
    return parseSmbStatus(report.output, guestAccount, now);
}

Result<std::vector<SmbSession>> parseSmbStatus(
    std::string_view json, std::string_view guestAccount, Clock::time_point now)
{
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested next.
    const Json report = Json::parse(json, nullptr, false);
    if (report.is_discarded() || !report.is_object())
        return Status::error("unreadable smbstatus report", winerror::ERROR_GEN_FAILURE);

    // The earliest connection time per session id; a connection whose time cannot be parsed is
    // left out.
    std::map<std::string, Clock::time_point> connected;
    for (const Json& tcon : member(report, "tcons")) {
        const std::optional<Clock::time_point> at = parseTimestamp(text(tcon, "connected_at"));
        if (!at)
            continue;
        auto [slot, added] = connected.emplace(text(tcon, "session_id"), *at);
        if (!added)
            slot->second = std::min(slot->second, *at);
    }

    // Open files: every open of every file, by the process and user holding it.
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> opens;
    // The key needs both parts, since one server process can hold files for several users.
    for (const Json& file : member(report, "open_files")) {
        for (const Json& open : member(file, "opens"))
            ++opens[{ serverPid(open), integer(open, "uid") }];
    }

    std::vector<SmbSession> sessions;
    for (const Json& entry : member(report, "sessions")) {
        SmbSession session;
        session.userName = text(entry, "username");
        session.uid = integer(entry, "uid");
        session.dialect = text(entry, "session_dialect");
        const std::string hostname = text(entry, "hostname");
        // Keeps what stands before the first colon, or the whole text when there is none.
        session.transport = hostname.substr(0, hostname.find(':'));
        // Without the check for an empty account, a failed testparm would turn each session
        // lacking a user name into a guest's.
        session.guest = !guestAccount.empty() && session.userName == guestAccount;
        const std::string cipher = text(member(entry, "encryption"), "cipher");
        session.encrypted = !cipher.empty() && cipher != "-";
        const auto since = connected.find(text(entry, "session_id"));
        // A connection dated after `now`, as when the clock was set back, counts as 0 seconds
        // rather than a negative time.
        if (since != connected.end())
            session.connectedSeconds = std::max<std::int64_t>(
                0, std::chrono::duration_cast<std::chrono::seconds>(now - since->second).count());
        const auto held = opens.find({ serverPid(entry), session.uid });
        if (held != opens.end())
            session.openCount = held->second;
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace tw::shares
