#pragma once
// An exclusive flock(2) on a lock file of its own, for a change that reads a
// store and writes it back: held across both, it keeps changes from other
// processes and threads from being written over. Each call opens the file
// afresh, so threads of one process exclude each other too.

#include <filesystem>

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw {

// Opens `lockFile` (created empty, mode 0600, when missing; never through a
// symbolic link) and waits for its exclusive lock, held for as long as the
// descriptor is kept. A failure's status code is the errno.
Result<UniqueFd> lockExclusively(const std::filesystem::path& lockFile);

// The file or folder at `path` (relative to the folder `at`, or AT_FDCWD)
// opened with `openFlags`, never through a link, and flock'ed in `mode`
// (LOCK_SH, LOCK_EX, with LOCK_NB not waiting); invalid, with errno set,
// when it cannot be. The lock lasts while the descriptor is kept.
UniqueFd openLocked(int at, const char* path, int openFlags, int mode);

// Whether `path` still names the file open as `fd`: a file opened and then
// locked may meanwhile have been replaced at its name by a rename, and a
// lock on the replaced file guards nothing the name leads to.
bool namesOpenFile(const char* path, int fd);

} // namespace tw
