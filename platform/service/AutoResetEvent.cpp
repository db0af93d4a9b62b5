/*
 * Keeps the event as a flag under a mutex: set() raises it and wakes one waiter, and the wait that
 * sees it raised lowers it before releasing the lock, so one set releases one wait.
 */
#include "platform/service/AutoResetEvent.h"

namespace tw::service {

void AutoResetEvent::set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_condition.notify_one();
}

void AutoResetEvent::wait()
{
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

bool AutoResetEvent::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_condition.wait_for(lock, timeout, [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

} // namespace tw::service
