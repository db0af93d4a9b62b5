#include "console/ui/core/SyncEvent.h"

#include <chrono>

namespace tw::ui {

SyncEvent::SyncEvent(bool manualReset, bool initiallySet)
    : m_manualReset(manualReset)
    , m_set(initiallySet)
{
}

void SyncEvent::set()
{
    std::lock_guard lock(m_mutex);
    m_set = true;
    // Notified under the lock: a waiter that wakes may destroy the event as
    // soon as it returns.
    if (m_manualReset)
        m_condition.notify_all();
    else
        m_condition.notify_one();
}

void SyncEvent::reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool SyncEvent::isSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool SyncEvent::wait(std::uint32_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == kInfinite)
        m_condition.wait(lock, isSet);
    else if (!m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    if (!m_manualReset)
        m_set = false;
    return true;
}

} // namespace tw::ui
