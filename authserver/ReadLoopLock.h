#pragma once
// ReadLoopLock: hands the ODBC access library's one read cursor to one
// connection at a time, from its read prepare (op 20) to its read end (op 18),
// a second prepare, or the end of the connection. A prepare that opens no
// cursor (refused or failed) gives it back at once.
//
// The lock is owned by a connection number, not a thread, and is waited for
// without the request lock, so the rest of the server keeps serving while a
// connection waits. Thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace tw::authserver {

class ReadLoopLock {
public:
    // How often a waiting connection checks whether it should give up.
    static constexpr std::chrono::milliseconds kCheckInterval { 200 };

    // Waits until the lock is free and takes it for `owner`. Gives up (false)
    // after `limit`, or as soon as `abandoned` returns true (checked every
    // kCheckInterval; for instance when the waiting client has gone).
    bool Acquire(std::uint32_t owner, std::chrono::milliseconds limit, const std::function<bool()>& abandoned);
    bool IsHeldBy(std::uint32_t owner) const;
    // Whether any connection holds it.
    bool IsHeld() const;
    // Releases the lock when `owner` holds it; otherwise does nothing.
    void Release(std::uint32_t owner);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    std::optional<std::uint32_t> m_owner; // m_mutex
};

// The process-wide instance.
ReadLoopLock& GetReadLoopLock();

} // namespace tw::authserver
