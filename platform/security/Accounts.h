#pragma once
// Accounts behind SIDs on this computer.
//
// Users are S-1-22-1-<uid> and groups S-1-22-2-<gid>, named after the
// password and group databases, in the domain of the computer's name
// (hostinfo::localComputerName). The well-known
// SIDs carry their Windows names and domains ("Everyone", "BUILTIN\Users",
// "NT AUTHORITY\SYSTEM", ...). Thread-safe: every call reads the databases afresh.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "base/Result.h"
#include "platform/security/Sid.h"

namespace tw::secdesc {

// Account types, with the Windows numbers.
enum class SidNameUse : int {
    User = 1,
    Group = 2,
    Domain = 3,
    Alias = 4,
    WellKnownGroup = 5,
    DeletedAccount = 6,
    Invalid = 7,
    Unknown = 8,
};

struct Account {
    std::string domain;
    std::string name;
    SidNameUse use = SidNameUse::Unknown;
};

Sid userSid(uid_t uid);
Sid groupSid(gid_t gid);
Sid everyoneSid();
// The uid of a user SID and the gid of a group SID; nothing for any other
// SID, and nothing for S-1-22-1-4294967295 and S-1-22-2-4294967295: an id of
// all bits set is no account's, and chown and setresuid read it as "keep the
// one there is".
std::optional<uid_t> uidOf(const Sid& sid);
std::optional<gid_t> gidOf(const Sid& sid);
Sid creatorOwnerSid();
Sid creatorGroupSid();

// The domain name of local accounts.
std::string localDomainName();
// Whether a computer name names this computer: localDomainName in any case,
// with or without leading backslashes and a DNS suffix.
bool isLocalComputerName(std::string_view computer);

// The account of a SID; fails with ERROR_NONE_MAPPED (1332) when no account has it.
Result<Account> lookupSid(const Sid& sid);
// The SID of an account name, "name" or "DOMAIN\name": well-known names
// first (their names and domains compare without regard to ASCII case), then
// users, then groups (as the databases spell them, in the local domain).
// Fails with ERROR_NONE_MAPPED when no account has the name, and for a name
// holding a NUL byte.
Result<Sid> lookupName(std::string_view accountName);

} // namespace tw::secdesc
