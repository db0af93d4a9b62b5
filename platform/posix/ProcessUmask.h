#pragma once
// The process's file mode creation mask, read without changing it: umask(2)
// can only read it by setting it, and a file another thread made meanwhile
// would get the wrong mode. Any thread.

#include <sys/types.h>

namespace tw {

// The mask as /proc/self/status gives it; 077 (files for the user alone)
// when that cannot be read.
mode_t processUmask();

} // namespace tw
