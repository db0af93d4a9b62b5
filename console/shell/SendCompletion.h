#pragma once
// The meeting point of a synchronous send across threads: the sender waits
// until the event that carries its message has been destroyed, handled or
// not, and then reads the receiver's result. Thread-safe.

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace tw::shell {

class SendCompletion {
public:
    // Called once, by the event's destructor.
    void finish(qint64 result)
    {
        {
            std::lock_guard lock(m_mutex);
            m_result = result;
            m_done = true;
        }
        m_condition.notify_all();
    }

    // Blocks until finish() was called; returns its result.
    qint64 wait()
    {
        std::unique_lock lock(m_mutex);
        m_condition.wait(lock, [this] { return m_done; });
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false; // guarded by m_mutex
    qint64 m_result = 0; // guarded by m_mutex
};

} // namespace tw::shell
