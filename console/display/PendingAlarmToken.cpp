/*
 * Counts an item in on construction and out on release. A move passes the pointer on and empties
 * the source, so no place is given back twice.
 */
#include "console/display/PendingAlarmToken.h"

#include <utility>

namespace tw::display {

PendingAlarmToken::PendingAlarmToken(std::shared_ptr<std::atomic<int>> count)
    : m_count(std::move(count))
{
    if (m_count)
        ++*m_count;
}

PendingAlarmToken& PendingAlarmToken::operator=(PendingAlarmToken&& other) noexcept
{
    if (this != &other) {
        Release();
        m_count = std::move(other.m_count);
    }
    return *this;
}

void PendingAlarmToken::Release()
{
    if (m_count) {
        --*m_count;
        m_count.reset();
    }
}

} // namespace tw::display
