#include "console/base/CWorkerThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits.h>
#include <string>
#include <system_error>
#include <thread>

namespace tw {
namespace {

constexpr std::uint32_t kExitWaitMs = 2000;

// How often a bounded join looks whether the thread has exited.
constexpr std::chrono::milliseconds kJoinLook { 1 };

} // namespace

CWorkerThread::CWorkerThread()
{
    // A process out of descriptors gets a thread that cannot start, not an
    // exception out of a constructor its owner cannot catch in time.
    try {
        m_pWorkEvent = std::make_unique<SyncEvent>(SyncEvent::Reset::Auto);
        m_pStoppedEvent = std::make_unique<SyncEvent>(SyncEvent::Reset::Manual, true);
    } catch (const std::system_error& error) {
        m_pWorkEvent.reset();
        m_eventsError = error.code().value();
    }
}

CWorkerThread::~CWorkerThread()
{
    Close();
}

tw::Status CWorkerThread::Start(std::size_t stackSize, std::uint32_t waitTimeoutMs)
{
    if (m_eventsError != 0)
        return tw::Status::error(
            std::string("cannot start the worker thread: ") + std::strerror(m_eventsError), m_eventsError);
    if (!m_pWorkEvent)
        return tw::Status::error("the worker thread was closed");
    if (m_bRunning.load())
        return tw::Status::error("the worker thread is already running");
    JoinThread(kInfinite); // an earlier run that has ended

    m_bRunning = true;
    m_bStopRequested = false;
    m_dwWaitTimeout = waitTimeoutMs;
    m_pStoppedEvent->reset();

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = 0;
    if (stackSize != 0)
        error
            = pthread_attr_setstacksize(&attributes, std::max(stackSize, static_cast<std::size_t>(PTHREAD_STACK_MIN)));
    pthread_t thread {};
    if (error == 0)
        error = pthread_create(&thread, &attributes, &CWorkerThread::ThreadProc, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        m_bRunning = false;
        m_pStoppedEvent->set();
        return tw::Status::error(std::string("cannot start the worker thread: ") + std::strerror(error), error);
    }
    m_hThread = thread;
    return tw::Status::ok();
}

void CWorkerThread::Stop()
{
    m_bStopRequested = true;
    if (m_pWorkEvent)
        m_pWorkEvent->set();
}

bool CWorkerThread::WaitForStop(std::uint32_t timeoutMs)
{
    const bool stopped = !m_pStoppedEvent || m_pStoppedEvent->wait(timeoutMs);
    // A loop that still runs holds the thread: waiting for its exit would
    // only add to the caller's time-out.
    if (stopped)
        JoinThread(kExitWaitMs);
    return stopped;
}

void CWorkerThread::Close()
{
    Stop();
    WaitForStop(kInfinite);
    if (m_hThread) {
        // The loop has ended but the thread did not exit in time: let it go.
        pthread_detach(*m_hThread);
        m_hThread.reset();
    }
    m_pWorkEvent.reset();
    m_pStoppedEvent.reset();
}

void CWorkerThread::JoinThread(std::uint32_t timeoutMs)
{
    if (!m_hThread)
        return;
    int error = 0;
    if (timeoutMs == kInfinite) {
        error = pthread_join(*m_hThread, nullptr);
    } else {
        // Bounded on the steady clock, so that setting the date and time
        // neither ends the wait early nor makes it last for as long as the
        // clock was put back. A join with a deadline would take the wall
        // clock (pthread_timedjoin_np), or one that ThreadSanitizer does not
        // know as a join (pthread_clockjoin_np); the thread has ended its
        // loop, so it exits at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (
            (error = pthread_tryjoin_np(*m_hThread, nullptr)) == EBUSY && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kJoinLook);
    }
    if (error == 0)
        m_hThread.reset();
}

void* CWorkerThread::ThreadProc(void* self)
{
    static_cast<CWorkerThread*>(self)->Run();
    return nullptr;
}

void CWorkerThread::Run()
{
    try {
        OnStart();
        while (!m_bStopRequested.load()) {
            m_pWorkEvent->wait(m_dwWaitTimeout);
            if (!m_bStopRequested.load())
                DoWork();
        }
    } catch (...) {
        // The loop ends; the end is still run and signalled below.
    }
    try {
        OnEnd();
    } catch (...) {
    }
    m_bRunning = false;
    // Last use of the object on this thread: the owner may free it as soon
    // as it sees the event.
    m_pStoppedEvent->set();
}

} // namespace tw
