#pragma once
// A waitable event between threads: set, reset and wait with a time-out, and
// a descriptor that poll(2) reports readable while the event is set, so a
// thread can wait for it beside its sockets and child processes.
//
// An auto-reset event wakes one wait and is reset by it; several sets before
// a wait count as one. A manual-reset event stays set until reset and wakes
// every wait. Thread-safe, and set() takes no lock; the owner must not
// destroy an event while a thread still waits on it.

#include "platform/posix/UniqueFd.h"

#include <chrono>
#include <cstdint>

namespace tw {

class SyncEvent {
public:
    enum class Reset { Auto, Manual };

    // Time-out value that waits without end.
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

    // Throws std::system_error when the process has no descriptor left, as
    // an allocation that finds no memory throws.
    explicit SyncEvent(Reset reset, bool initiallySet = false);
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Waits up to timeoutMs milliseconds; true when the event was set.
    bool wait(std::uint32_t timeoutMs);
    bool waitFor(std::chrono::milliseconds timeout);

    // Readable while the event is set. Only poll it: reading it is reset().
    int fd() const { return m_fd.get(); }

private:
    const Reset m_reset;
    UniqueFd m_fd; // eventfd: a non-zero counter is "set"
};

} // namespace tw
