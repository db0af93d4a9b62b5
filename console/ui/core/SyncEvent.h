#pragma once
// A waitable event between threads: set, reset and wait with a time-out.
//
// An auto-reset event wakes one wait and is reset by it; several sets before
// a wait count as one. A manual-reset event stays set until reset and wakes
// every wait. Thread-safe; the owner must not destroy an event while a
// thread still waits on it.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tw::ui {

class SyncEvent {
public:
    // Time-out value that waits without end.
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

    SyncEvent(bool manualReset, bool initiallySet);
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Waits up to timeoutMs milliseconds; true when the event was set.
    bool wait(std::uint32_t timeoutMs);

private:
    const bool m_manualReset;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_set; // guarded by m_mutex
};

} // namespace tw::ui
