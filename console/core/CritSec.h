#pragma once
// The console's lock names: a critical section and its scope guard.
// Code that shares a lock with other console parts uses these names.

#include <mutex>

namespace tw {

using CCritSec = std::mutex;
using CCritSecLock = std::lock_guard<std::mutex>;

} // namespace tw
