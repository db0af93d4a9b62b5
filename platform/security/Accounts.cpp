/*
 * Translates between numeric user and group ids, SIDs and account names. Both lookups search a
 * fixed table of well-known accounts first and turn to the password and group databases
 * afterwards, users before groups. Database reads go through readEntry, which handles buffer
 * growth and keeps the strings of an entry alive. No state is kept between calls, and a failed
 * lookup ends in the same ERROR_NONE_MAPPED status whatever the cause.
 */
#include "platform/security/Accounts.h"

#include <array>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/codec/CharClass.h"
#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::secdesc {

namespace {

constexpr std::uint64_t kUnixAuthority = 22;

// The sid text has to be spelled the way Sid::toString writes it, because lookupSid compares the
// two as strings, and it has to parse, because lookupName dereferences the result of
// Sid::fromString without a check.
struct WellKnown {
    std::string_view sid;
    std::string_view domain;
    std::string_view name;
    SidNameUse use;
};

constexpr std::array kWellKnown {
    WellKnown { "S-1-1-0", "", "Everyone", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-2-0", "", "LOCAL", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-3-0", "", "CREATOR OWNER", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-3-1", "", "CREATOR GROUP", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-2", "NT AUTHORITY", "NETWORK", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-4", "NT AUTHORITY", "INTERACTIVE", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-6", "NT AUTHORITY", "SERVICE", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-11", "NT AUTHORITY", "Authenticated Users", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-18", "NT AUTHORITY", "SYSTEM", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-19", "NT AUTHORITY", "LOCAL SERVICE", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-20", "NT AUTHORITY", "NETWORK SERVICE", SidNameUse::WellKnownGroup },
    WellKnown { "S-1-5-32-544", "BUILTIN", "Administrators", SidNameUse::Alias },
    WellKnown { "S-1-5-32-545", "BUILTIN", "Users", SidNameUse::Alias },
    WellKnown { "S-1-5-32-546", "BUILTIN", "Guests", SidNameUse::Alias },
    WellKnown { "S-1-5-32-547", "BUILTIN", "Power Users", SidNameUse::Alias },
    WellKnown { "S-1-5-32-551", "BUILTIN", "Backup Operators", SidNameUse::Alias },
};

Status noneMapped()
{
    return Status::error("No mapping between account names and security IDs was done.", winerror::ERROR_NONE_MAPPED);
}

// A starting size, used for group entries as well. sysconf gives -1 when the system states no
// limit, and 16384 bytes are taken then.
std::vector<char> databaseBuffer()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(size > 0 ? static_cast<std::size_t>(size) : 16384);
}

// The r-variants report a too-small buffer with ERANGE; grow it and ask again.
template <typename Entry, typename Key, typename Call>
std::optional<std::pair<Entry, std::vector<char>>> readEntry(Key key, Call call)
{
    std::vector<char> buffer = databaseBuffer();
    for (;;) {
        Entry entry {};
        Entry* found = nullptr;
        const int error = call(key, &entry, buffer.data(), buffer.size(), &found);
        // Doubling stops at 1 MiB: starting from 16384 bytes that is six doublings, after which a
        // further ERANGE counts as no entry.
        if (error == ERANGE && buffer.size() < (1U << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // An unknown key is reported as error 0 with a null result, so both have to be tested.
        if (error != 0 || found == nullptr)
            return std::nullopt;
        // The strings in entry point into buffer, so the two travel together. Moving a vector
        // keeps its storage in place, which keeps those pointers valid.
        return std::pair { entry, std::move(buffer) };
    }
}

std::optional<std::string> userName(uid_t uid)
{
    const auto entry = readEntry<passwd>(uid, getpwuid_r);
    return entry ? std::optional<std::string>(entry->first.pw_name) : std::nullopt;
}

std::optional<std::string> groupName(gid_t gid)
{
    const auto entry = readEntry<group>(gid, getgrgid_r);
    return entry ? std::optional<std::string>(entry->first.gr_name) : std::nullopt;
}

} // namespace

// The first number tells users (1) from groups (2), so uid 100 and gid 100 get different SIDs:
// S-1-22-1-100 and S-1-22-2-100.
Sid userSid(uid_t uid)
{
    return Sid(kUnixAuthority, { 1, uid });
}
Sid groupSid(gid_t gid)
{
    return Sid(kUnixAuthority, { 2, gid });
}
std::optional<uid_t> uidOf(const Sid& sid)
{
    const auto& subs = sid.subAuthorities();
    // All bits set is no account's id: chown takes it for "keep the owner".
    if (sid.authority() != kUnixAuthority || subs.size() != 2 || subs[0] != 1 || subs[1] == uid_t(-1))
        return std::nullopt;
    return static_cast<uid_t>(subs[1]);
}
std::optional<gid_t> gidOf(const Sid& sid)
{
    const auto& subs = sid.subAuthorities();
    if (sid.authority() != kUnixAuthority || subs.size() != 2 || subs[0] != 2 || subs[1] == gid_t(-1))
        return std::nullopt;
    return static_cast<gid_t>(subs[1]);
}
Sid everyoneSid()
{
    return Sid(1, { 0 });
}
Sid creatorOwnerSid()
{
    return Sid(3, { 0 });
}
Sid creatorGroupSid()
{
    return Sid(3, { 1 });
}

std::string localDomainName()
{
    return hostinfo::localComputerName();
}

bool isLocalComputerName(std::string_view computer)
{
    while (computer.starts_with('\\'))
        computer.remove_prefix(1);
    return text::EqualsNoCase(hostinfo::computerNameFrom(computer), localDomainName());
}

Result<Account> lookupSid(const Sid& sid)
{
    const std::string text = sid.toString();
    for (const WellKnown& known : kWellKnown)
        if (known.sid == text)
            return Account { std::string(known.domain), std::string(known.name), known.use };
    if (const std::optional<uid_t> uid = uidOf(sid))
        if (auto name = userName(*uid))
            return Account { localDomainName(), std::move(*name), SidNameUse::User };
    // Reached also for a user SID whose uid has no password entry; gidOf then gives nothing and
    // the lookup fails. Groups are reported as Alias, the type the table gives the BUILTIN groups.
    if (const std::optional<gid_t> gid = gidOf(sid))
        if (auto name = groupName(*gid))
            return Account { localDomainName(), std::move(*name), SidNameUse::Alias };
    return noneMapped();
}

Result<Sid> lookupName(std::string_view accountName)
{
    std::string_view domain;
    std::string_view name = accountName;
    const bool qualified = accountName.find('\\') != std::string_view::npos;
    if (qualified) {
        domain = accountName.substr(0, accountName.find('\\'));
        name = accountName.substr(accountName.find('\\') + 1);
    }
    // An unqualified name matches in whatever domain the table has it. A qualified one must match
    // its domain too, so "\Everyone", with an empty domain, is found and "BUILTIN\Everyone" is
    // not.
    for (const WellKnown& known : kWellKnown)
        if (text::EqualsNoCase(known.name, name) && (!qualified || text::EqualsNoCase(known.domain, domain)))
            return *Sid::fromString(known.sid);
    if (name.empty() || (qualified && !text::EqualsNoCase(domain, localDomainName())))
        return noneMapped();
    // The account databases read a name only up to a NUL byte: "root\0x"
    // would be found as root.
    if (name.find('\0') != std::string_view::npos)
        return noneMapped();
    // The view may end in the middle of a longer string, while the database calls need a
    // terminating NUL.
    const std::string key(name);
    // Where a user and a group share a name, the user's SID is returned.
    if (const auto user = readEntry<passwd>(key.c_str(), getpwnam_r))
        return userSid(user->first.pw_uid);
    if (const auto entry = readEntry<group>(key.c_str(), getgrnam_r))
        return groupSid(entry->first.gr_gid);
    return noneMapped();
}

} // namespace tw::secdesc
