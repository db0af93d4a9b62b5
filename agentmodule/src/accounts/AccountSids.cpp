/*
 * Translates between account names and SIDs, in both directions. Each direction first searches the
 * passwd and group data under the accounts root and then asks the system-wide lookup. A Unix SID
 * from that lookup belongs to the running machine, so it is refused when the root is another
 * directory.
 */
#include "agentmodule/src/accounts/AccountSids.h"

#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::accounts {
namespace {

constexpr std::uint64_t kUnixAuthority = 22;

// The uid or gid of a S-1-22-1-x or S-1-22-2-x SID.
std::optional<std::uint32_t> unixId(const secdesc::Sid& sid, std::uint32_t kind)
{
    // S-1-22-1-1000 has the parts 1 and 1000, so kind 1 gives uid 1000; a shorter or longer SID
    // gives nothing.
    const auto& parts = sid.subAuthorities();
    if (sid.authority() != kUnixAuthority || parts.size() != 2 || parts[0] != kind)
        return std::nullopt;
    return parts[1];
}

bool isUnixSid(const secdesc::Sid& sid)
{
    return sid.authority() == kUnixAuthority;
}

} // namespace

std::optional<secdesc::Sid> accountSid(const tw::accounts::LocalAccounts& accounts, std::string_view name)
{
    std::string_view plain = name;
    if (const std::size_t slash = name.find('\\'); slash != std::string_view::npos) {
        // Another computer's prefix stays on, so the name is compared with its backslash.
        if (secdesc::isLocalComputerName(name.substr(0, slash)))
            plain = name.substr(slash + 1);
    }
    // Users come before groups: a name present in both gives the user's SID. Unreadable data is
    // passed over.
    if (const auto users = accounts.passwd())
        for (const auto& user : *users)
            if (user.name == plain)
                return secdesc::userSid(user.uid);
    if (const auto groups = accounts.groups())
        for (const auto& group : *groups)
            if (group.name == plain)
                return secdesc::groupSid(group.gid);
    // Takes the full name, prefix included, not the stripped one.
    Result<secdesc::Sid> known = secdesc::lookupName(name);
    if (!known || (isUnixSid(*known) && !accounts.root().isSystemRoot()))
        return std::nullopt;
    return *known;
}

Result<secdesc::Account> accountOfSid(const tw::accounts::LocalAccounts& accounts, const secdesc::Sid& sid)
{
    if (const auto uid = unixId(sid, 1)) {
        if (const auto users = accounts.passwd())
            for (const auto& user : *users)
                if (user.uid == *uid)
                    return secdesc::Account { secdesc::localDomainName(), user.name, secdesc::SidNameUse::User };
    } else if (const auto gid = unixId(sid, 2)) {
        if (const auto groups = accounts.groups())
            for (const auto& group : *groups)
                if (group.gid == *gid)
                    return secdesc::Account { secdesc::localDomainName(), group.name, secdesc::SidNameUse::Alias };
    }
    // Reached also when a uid or gid had no match above.
    if (isUnixSid(sid) && !accounts.root().isSystemRoot())
        return Status::error("No account has the SID", winerror::ERROR_NONE_MAPPED);
    return secdesc::lookupSid(sid);
}

} // namespace tw::quenra::accounts
