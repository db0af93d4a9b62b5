/*
 * Takes an exclusive file lock in the registry's root and turns an errno failure into a Windows
 * error code.
 */
#include "platform/rights/PolicyLock.h"

#include "platform/posix/FileLock.h"
#include "platform/winerror/LastErrorCode.h"

namespace tw::rights {

Result<UniqueFd> lockPolicy(const registry::Registry& machine)
{
    // The lock file lies in the root folder, which must therefore exist first.
    if (Status created = machine.createKey(""); !created)
        return created;
    Result<UniqueFd> lock = lockExclusively(machine.root() / ".policy.lock");
    if (!lock)
        return Status::error(lock.status().message(), static_cast<int>(winerror::ErrorFromErrno(lock.status().code())));
    return lock;
}

} // namespace tw::rights
