/*
 * Carries one answer from the receiving thread to a blocked sender. The state moves from Waiting,
 * optionally through Claimed, to Settled, and whichever side settles it first under the mutex
 * fixes the answer.
 */
#include "console/messages/SendCompletion.h"

namespace tw::shell {

bool SendCompletion::claim()
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::Waiting)
        return false;
    m_state = State::Claimed;
    return true;
}

void SendCompletion::finish(qint64 result)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Settled)
            return;
        m_state = State::Settled;
        m_answer = { SendStatus::Answered, result };
    }
    m_condition.notify_all();
}

void SendCompletion::withdraw(SendStatus status)
{
    {
        std::lock_guard lock(m_mutex);
        // Claimed does not stop a withdrawal: the sender is released while the handler runs on,
        // and finish() then discards its result.
        if (m_state == State::Settled)
            return;
        m_state = State::Settled;
        m_answer = { status, 0 };
    }
    m_condition.notify_all();
}

SendAnswer SendCompletion::wait(std::chrono::steady_clock::time_point deadline, OnSendTimeout onTimeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_condition.wait_until(lock, deadline, [this] { return m_state == State::Settled; })) {
        // The state is left as it was, so a message still Waiting can be claimed later.
        if (onTimeout == OnSendTimeout::KeepQueued)
            return { SendStatus::TimedOut, 0 };
        m_state = State::Settled;
        m_answer = { SendStatus::TimedOut, 0 };
    }
    return m_answer;
}

} // namespace tw::shell
