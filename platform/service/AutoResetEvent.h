#pragma once
// An event that wakes one waiter and resets itself, like the stop event of a
// service run loop. Thread-safe; set() may be called from any thread, but not
// from a signal handler (use StopSignalWatcher for signals).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tw::service {

class AutoResetEvent {
public:
    // Signals the event; a set that no one has waited for yet stays set.
    void set();
    // Blocks until the event is set, then resets it.
    void wait();
    // As wait(), for at most `timeout`; true when the event was set.
    bool waitFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false; // guarded by m_mutex
};

} // namespace tw::service
