#pragma once
// The base of a thread that sleeps on a work event and does one piece of
// work each time it is woken or a time-out passes, until it is stopped.
//
// The derived class supplies OnStart, DoWork and OnEnd, which run on the
// worker thread, and guards its own data (typically a queue it fills under
// its own lock before setting the work event). The owning thread calls
// Start, Stop, WaitForStop and Close. A derived destructor must call Close
// before it frees anything the thread uses; the base destructor calls it
// again only to join the thread.
//
// States: created (stopped event set) -> Start -> running -> Stop -> OnEnd
// -> stopped (stopped event set) -> Close (thread joined, events freed).
// A thread that cannot start, and a loop that ends by an exception, still
// run into the stopped state, so Close never hangs on them.

#include "platform/posix/SyncEvent.h"

#include "base/Result.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace tw {

class CWorkerThread {
public:
    static constexpr std::uint32_t kInfinite = SyncEvent::kInfinite;

    CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    virtual ~CWorkerThread();

    // Starts the thread with a stack of stackSize bytes (0: the default;
    // smaller sizes are raised to the system's minimum). Each wait on the
    // work event lasts at most waitTimeoutMs (kInfinite: wake-ups only).
    // Fails while the thread runs, after Close, when the events could not be
    // made (no descriptor left: the status carries the errno) or when no
    // thread can be created; the object is then stopped.
    tw::Status Start(std::size_t stackSize = 0, std::uint32_t waitTimeoutMs = kInfinite);

    // The wake-up event (auto-reset); null after Close, and when the
    // constructor could not make it.
    SyncEvent* GetWorkEvent() { return m_pWorkEvent.get(); }

    // Asks the loop to end and wakes it; does not wait.
    void Stop();

    // Waits up to timeoutMs for the loop to end and, once it has, up to
    // 2000 ms for the thread to exit. True when the loop's end was seen in
    // time.
    bool WaitForStop(std::uint32_t timeoutMs);

    // Stop, wait without end, release the thread and free both events.
    void Close();

    // True from Start until the loop has ended.
    bool IsRunning() const { return m_bRunning.load(); }

    // True from Stop (or Close) until the next Start; DoWork looks at it
    // between pieces of work to end early.
    bool IsStopRequested() const { return m_bStopRequested.load(); }

protected:
    virtual void OnStart() = 0;
    virtual void DoWork() = 0;
    virtual void OnEnd() = 0;

private:
    static void* ThreadProc(void* self);
    void Run();
    void JoinThread(std::uint32_t timeoutMs);

    std::unique_ptr<SyncEvent> m_pWorkEvent; // auto-reset, created clear
    std::unique_ptr<SyncEvent> m_pStoppedEvent; // manual-reset, created set
    int m_eventsError = 0; // the errno of events the constructor could not make
    std::uint32_t m_dwWaitTimeout = kInfinite; // written before the thread starts
    std::atomic<bool> m_bStopRequested { false };
    std::atomic<bool> m_bRunning { false };
    std::optional<pthread_t> m_hThread; // owning thread only
};

} // namespace tw
