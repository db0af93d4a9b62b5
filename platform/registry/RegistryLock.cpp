#include "platform/registry/RegistryLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include "platform/posix/PrivateFolders.h"
#include "platform/registry/KeyFile.h"
#include "platform/registry/Registry.h"

namespace tw::registry {

Result<RegistryLock> RegistryLock::acquire(const std::filesystem::path& root, Mode mode)
{
    if (mode == Mode::Exclusive) {
        // Create the root's missing parents too, each private.
        if (Status made = makePrivateFolders(root); !made)
            return fileError(made.message(), made.code());
    }
    const std::filesystem::path lockFile = root / ".lock";
    UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    // A root this account may only read, or one on a read-only mount, can
    // still be read under a shared lock.
    if (!fd.isValid() && (errno == EACCES || errno == EROFS) && mode == Mode::Shared)
        fd.reset(::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.isValid())
        return fileError("cannot open registry " + root.string(), errno);
    int rc;
    do {
        rc = ::flock(fd.get(), mode == Mode::Exclusive ? LOCK_EX : LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        return fileError("cannot lock registry " + root.string(), error);
    }
    return RegistryLock(std::move(fd));
}

} // namespace tw::registry
