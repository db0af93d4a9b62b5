/*
 * Opens first and judges afterwards: the checks use fstat on the open descriptor, so they concern
 * the very file that is returned, whatever the path names by then. Each refusal closes the
 * descriptor; success hands it to the caller.
 */
#include "platform/posix/OwnFile.h"

#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tw {

int openOwnFile(const char* path, int flags, mode_t mode, NotOwnFile* whyNot)
{
    if (whyNot != nullptr)
        *whyNot = NotOwnFile::None;
    UniqueFd fd(::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd.isValid())
        return -1;
    // The close must not change the errno a caller is told.
    const auto refuse = [&fd](int error) {
        fd.reset();
        errno = error;
        return -1;
    };
    struct stat facts { };
    if (::fstat(fd.get(), &facts) != 0)
        return refuse(errno);
    const auto notOwn = [&](NotOwnFile why) {
        if (whyNot != nullptr)
            *whyNot = why;
        return refuse(EPERM);
    };
    if (!S_ISREG(facts.st_mode))
        return notOwn(NotOwnFile::NotRegular);
    if (facts.st_uid != ::geteuid())
        return notOwn(NotOwnFile::AnotherUsers);
    // A count of 0 is refused too: the name was removed after the open.
    if (facts.st_nlink != 1)
        return notOwn(NotOwnFile::AnotherName);
    // F_SETFL replaces the status flags as a whole, so the current ones are read first; O_APPEND,
    // say, then survives.
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return refuse(errno);
    return fd.release();
}

} // namespace tw
