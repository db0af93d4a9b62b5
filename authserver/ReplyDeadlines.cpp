#include "authserver/ReplyDeadlines.h"

#include "authserver/Connection.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

namespace tw::authserver {

ReplyDeadlines::ReplyDeadlines(std::chrono::seconds limit)
    : m_limit(limit)
{
    if (m_limit.count() <= 0)
        return;
    try {
        m_thread = std::thread([this] { threadMain(); });
    } catch (const std::system_error& error) {
        m_started = Status::error(
            "The send limit cannot be kept: " + std::string(std::strerror(error.code().value())), error.code().value());
    }
}

ReplyDeadlines::~ReplyDeadlines()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ReplyDeadlines::Arm(Connection& connection)
{
    if (m_limit.count() <= 0)
        return;
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_armed.empty();
        m_armed[&connection] = Clock::now() + m_limit;
    }
    // Every deadline is the same time away, so a new one is never the
    // nearest unless it is the only one.
    if (wasEmpty)
        m_changed.notify_all();
}

bool ReplyDeadlines::Disarm(Connection& connection)
{
    if (m_limit.count() <= 0)
        return false;
    std::lock_guard lock(m_mutex);
    m_armed.erase(&connection);
    return m_expired.erase(&connection) != 0;
}

void ReplyDeadlines::threadMain()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_armed.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto nearest = std::min_element(m_armed.begin(), m_armed.end(),
            [](const auto& left, const auto& right) { return left.second < right.second; });
        // A copy: the wait lets go of the lock, and a Disarm meanwhile frees
        // the entry the wait would otherwise read its deadline from.
        const Clock::time_point deadline = nearest->second;
        if (Clock::now() < deadline) {
            m_changed.wait_until(lock, deadline);
            continue;
        }
        nearest->first->ShutDown();
        m_expired.insert(nearest->first);
        m_armed.erase(nearest);
    }
}

} // namespace tw::authserver
