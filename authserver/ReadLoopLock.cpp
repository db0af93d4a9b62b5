/*
 * Keeps the owner as an optional number under a mutex; waiters sleep on a condition variable and
 * wake at intervals to look for a reason to stop.
 */
#include "authserver/ReadLoopLock.h"

namespace tw::authserver {

// Not re-entrant: an owner that asks again waits like the others. `abandoned` runs with m_mutex
// held, so it must not call this object.
bool ReadLoopLock::Acquire(std::uint32_t owner, std::chrono::milliseconds limit, const std::function<bool()>& abandoned)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(m_mutex);
    while (m_owner) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_freed.wait_for(lock, kCheckInterval);
        if (m_owner && abandoned())
            return false;
    }
    m_owner = owner;
    return true;
}

bool ReadLoopLock::IsHeldBy(std::uint32_t owner) const
{
    std::lock_guard lock(m_mutex);
    return m_owner == owner;
}

bool ReadLoopLock::IsHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_owner.has_value();
}

void ReadLoopLock::Release(std::uint32_t owner)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_owner != owner)
            return;
        m_owner.reset();
    }
    // One waiter is enough, as only one can take the lock.
    m_freed.notify_one();
}

ReadLoopLock& GetReadLoopLock()
{
    static ReadLoopLock lock;
    return lock;
}

} // namespace tw::authserver
