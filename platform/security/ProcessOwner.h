#pragma once
// The account a process runs as.

#include <sys/types.h>

#include "base/Result.h"
#include "platform/security/Sid.h"

namespace tw::secdesc {

// The user SID of the process's effective user id, read from /proc/<pid>/status.
// Fails with ERROR_INVALID_PARAMETER (87) when there is no such process,
// ERROR_ACCESS_DENIED (5) when its status cannot be read, ERROR_INVALID_DATA (13)
// when the status has no readable Uid line.
Result<Sid> processOwnerSid(pid_t pid);

} // namespace tw::secdesc
