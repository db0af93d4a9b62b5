#pragma once
// Samba user shares ("net usershare"): the disk shares that an account may
// publish without editing smb.conf. Every call runs the net program from an
// argument vector (never a shell): `net [-s <config>] usershare <verb> --
// <words>...`.
//
// The configuration file comes from `sambaConfigFromEnvironment()`; tests
// point it at a private smb.conf whose "usershare path" is a folder of
// their own. ACL entries name accounts by
// SID text ("S-1-1-0:F"), so no name look-up through a running smbd is
// needed.
//
// Failures carry Windows codes: ERROR_NOT_SUPPORTED (50) when the net
// program cannot run, ERROR_INVALID_NAME (123) for a share name holding
// "/", "\", "..", control characters or nothing (and, when adding, "*",
// "?", "[", "%", ";" or "="), NERR_DuplicateShare (2118) for a name samba
// keeps for itself (kReservedNames, in any case), NERR_NetNameNotFound (2310)
// for a share that does not exist, NERR_UnknownDevDir (2116) for a path that
// is no folder, ERROR_INVALID_PARAMETER (87) for control characters in a
// path or comment, a blank at a path's end (samba would serve the folder
// without it) or at either end of a comment (samba would drop it), or a "%"
// in a comment (samba would expand it as a substitution such as "%U"),
// ERROR_GEN_FAILURE (31) when net refuses
// otherwise. Safe from any thread (each call starts its own process).
//
// Every change (add, create, modify, remove) holds an exclusive flock(2) on
// the user-share folder itself ("usershare path", as testparm reads the
// configuration) from its first look at the shares to its last net run, so
// a check and the change it guards are one step for every caller on this
// machine, threads of one process included. A folder that cannot be opened
// fails the change with ERROR_GEN_FAILURE, as net would.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/posix/ProgramRun.h"
#include "platform/posix/UniqueFd.h"

namespace tw::shares {

struct UserShare {
    std::string name;
    std::string path;
    std::string comment;
    std::string acl; // "S-1-1-0:R,S-1-22-1-1000:F": SID, ':', F (full), R (read) or D (deny)
    // guest_ok: samba lets clients in without an account. Shares made here
    // are closed to guests; one opened to them outside keeps it on a change.
    bool guestOk = false;
};

class UserShares {
public:
    // `config` empty: net's default configuration.
    explicit UserShares(std::string config = {}, std::string netProgram = "net");
    static UserShares fromEnvironment();

    Result<std::vector<UserShare>> list() const;
    Result<UserShare> info(std::string_view name) const;
    // Adds the share, or replaces one of the same name.
    Status add(const UserShare& share) const;
    // Adds the share only when no share has its name in any case; one that
    // has fails with NERR_DuplicateShare.
    Status create(const UserShare& share) const;
    // Gives the share `name` the new name, path and comment, keeping its
    // ACL and guest access. A new name that another share has fails with NERR_DuplicateShare.
    // A rename removes the old share only once the new one is found, else
    // fails with ERROR_GEN_FAILURE; an old share that cannot go takes the new
    // one with it. Either way a failed rename leaves the old share as it was.
    Status modify(std::string_view name, const std::string& newName, const std::string& newPath,
        const std::string& newComment) const;
    Status remove(std::string_view name) const;

    // Whether a share name may reach net: not empty, no "/", "\", ".." or
    // control characters.
    static bool validName(std::string_view name);
    // Whether samba serves a share's path as written: no control
    // characters, no "%", and no blank at its end.
    static bool writablePath(std::string_view path);
    // Whether samba reads a share's comment back as written: no control
    // characters, no "%", and no blank at either end.
    static bool writableComment(std::string_view comment);
    // Whether samba keeps the name for a section of its own (in any case).
    static bool reservedName(std::string_view name);
    static constexpr const char* kReservedNames[] = { "ipc$", "homes", "printers", "global" };

private:
    Result<ProgramRun> run(const std::vector<std::string>& words) const;
    // The exclusive lock of the user-share folder, held while kept.
    Result<UniqueFd> lockFolder() const;
    // net's add and delete, for callers that hold the lock.
    Status addLocked(const UserShare& share) const;
    Status removeLocked(std::string_view name) const;

    std::string m_config;
    std::string m_net;
};

// The shares of "net usershare info" output ("[name]" then key=value lines).
std::vector<UserShare> parseShareInfo(std::string_view text);

} // namespace tw::shares
