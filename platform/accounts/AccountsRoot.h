#pragma once
// The folder the account databases are read from and changed under:
// TARNWELL_ACCOUNTS_ROOT, "/" when it is not set. Tests point it at a
// hermetic root of their own; the tools then change the files there
// (shadow-utils' --prefix and --root) and never the machine's own.
//
// Files under a root: etc/passwd, etc/shadow, etc/group, etc/login.defs,
// etc/security/{pwquality,pwhistory,faillock}.conf, var/log/lastlog,
// var/log/wtmp, the faillock tallies (var/run/faillock unless faillock.conf
// names another "dir") and the side store var/lib/tarnwell/accounts.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw::accounts {

class AccountsRoot {
public:
    explicit AccountsRoot(std::filesystem::path root);
    static AccountsRoot fromEnvironment();

    const std::filesystem::path& path() const { return m_root; }
    bool isSystemRoot() const { return m_root == "/"; }
    // `relative` ("etc/passwd") under the root.
    std::filesystem::path file(std::string_view relative) const { return m_root / relative; }

private:
    std::filesystem::path m_root;
};

// The whole file; ERROR_FILE_NOT_FOUND (2), ERROR_ACCESS_DENIED (5) or
// ERROR_READ_FAULT (30) as the code of a failure.
Result<std::string> readTextFile(const std::filesystem::path& file);
// Replaces the file through a temporary file beside it and a rename, with
// `mode`; the folders above it are created when missing. The caller holds
// the file's lockForChange lock (or one lock for a group of files, held by
// every writer of them): the temporaries a killed writer left are removed.
Status writeTextFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode);
// An exclusive flock(2) on "<file>.lock" (created, with the folders above it,
// when missing), held for as long as the descriptor is kept: a change that
// reads the file and writes it back holds it across both, so that changes
// from other processes and threads are never written over.
Result<UniqueFd> lockForChange(const std::filesystem::path& file);

} // namespace tw::accounts
