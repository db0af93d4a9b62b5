/*
 * Keeps one atomic count of reserved bytes, which Reserve raises and Release lowers without a
 * mutex.
 */
#include "authserver/ReplyMemory.h"

#include <limits>

namespace tw::authserver {

ReplyMemory::ReplyMemory(std::size_t limit)
    : m_limit(limit)
{
}

bool ReplyMemory::Reserve(std::size_t bytes)
{
    std::size_t held = m_held.load(std::memory_order_relaxed);
    do {
        // Comparing by subtraction avoids overflow: with limit 100 and 70 held, 30 fits and 31
        // does not.
        if (m_limit != 0 && (bytes > m_limit || held > m_limit - bytes))
            return false;
    } while (!m_held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

std::size_t ReplyMemory::Room() const
{
    if (m_limit == 0)
        return std::numeric_limits<std::size_t>::max();
    // One snapshot serves both uses.
    const std::size_t held = m_held;
    return held < m_limit ? m_limit - held : 0;
}

void ReplyMemory::Release(std::size_t bytes)
{
    m_held.fetch_sub(bytes, std::memory_order_relaxed);
}

} // namespace tw::authserver
