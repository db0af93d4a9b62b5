/*
 * Takes flock locks on files it opens itself and hands back the descriptor that holds the lock, so
 * closing it releases the lock. A caller locking a file that may be renamed over checks the name
 * again after the lock is held.
 */
#include "platform/posix/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace tw {

Result<UniqueFd> lockExclusively(const std::filesystem::path& lockFile)
{
    UniqueFd fd(::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.isValid())
        return Status::error("cannot open " + lockFile.string(), errno);
    int locked = -1;
    // A signal can interrupt the wait; only that case is tried again.
    do
        locked = ::flock(fd.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return Status::error("cannot lock " + lockFile.string(), errno);
    return fd;
}

UniqueFd openLocked(int at, const char* path, int openFlags, int mode)
{
    UniqueFd fd(::openat(at, path, openFlags | O_NOFOLLOW | O_CLOEXEC));
    int locked = -1;
    while (fd.isValid() && (locked = ::flock(fd.get(), mode)) != 0 && errno == EINTR) { }
    return locked == 0 ? std::move(fd) : UniqueFd();
}

bool namesOpenFile(const char* path, int fd)
{
    // Inode numbers are unique only within one file system, so the device must match too.
    struct stat named { };
    struct stat opened { };
    return ::stat(path, &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
}

} // namespace tw
