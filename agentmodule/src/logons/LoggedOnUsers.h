#pragma once
// Who uses the systems of the domain. The domain's system list is this
// computer. Its "loaded profiles" are the users with a session in the
// login records (utmp: USER_PROCESS entries), each named by its SID text
// as a profile key; network sessions are not listed (no SMB server is
// asked). Reads the login records and the account databases; use under the
// module lock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "platform/security/Sid.h"
#include "platform/shares/SmbSessions.h"

namespace tw::quenra::logons {

struct LoggedOnResult {
    Records local; // server, domain, username; keys "0", "1", ...
    Records session; // shares the running number with `local`
    std::string error;
};

// The profile keys of the users with a session in the login records at
// `utmpPath`, in the order of their first entry, each once; none when the
// file cannot be read.
std::vector<std::string> LoadedProfileKeys(const std::string& utmpPath);

// The SID a profile key names: "S-<revision>-<authority>-<sub>..." with one
// to eight sub-authorities, all decimal. Nothing for ".default" (any case),
// a key holding "Classes", and a key of fewer than three numbers.
std::optional<tw::secdesc::Sid> ProfileKeySid(std::string_view key);

// The session record of an SMB session on `computerName`: the account smbd
// runs it as names user and domain; when that account cannot be named, the
// user is smbd's name for it and the domain is empty. smbd reports no idle
// time (0).
Record SessionRecord(const tw::shares::SmbSession& session, const std::string& computerName);

// Local records first, then session records, numbered on together. A server
// whose sessions cannot be read adds none and reports nothing.
LoggedOnResult LoggedOnUsers(
    const std::string& utmpPath, const std::string& computerName, const tw::shares::SmbSessions& server);

} // namespace tw::quenra::logons
