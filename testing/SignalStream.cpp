#include "testing/SignalStream.h"

#include <unistd.h>

#include <atomic>

namespace tw::testsupport {
namespace signal_stream {

// A handler has nowhere but a static to count in.
std::atomic<std::uint64_t> g_delivered { 0 };

extern "C" void onSignal(int)
{
    g_delivered.fetch_add(1, std::memory_order_relaxed);
}

} // namespace signal_stream

SignalStream::SignalStream(std::chrono::milliseconds period)
{
    signal_stream::g_delivered = 0;
    struct sigaction handler { };
    handler.sa_handler = signal_stream::onSignal;
    sigemptyset(&handler.sa_mask);
    if (::sigaction(SIGALRM, &handler, &m_before) != 0)
        return;
    // Aimed at this thread, as a test's other threads must not take it.
    sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0) {
        ::sigaction(SIGALRM, &m_before, nullptr);
        return;
    }
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(period).count();
    const timespec every { static_cast<time_t>(nanoseconds / 1'000'000'000),
        static_cast<long>(nanoseconds % 1'000'000'000) };
    const itimerspec schedule { every, every };
    if (::timer_settime(m_timer, 0, &schedule, nullptr) != 0) {
        ::timer_delete(m_timer);
        ::sigaction(SIGALRM, &m_before, nullptr);
        return;
    }
    m_running = true;
}

SignalStream::~SignalStream()
{
    if (!m_running)
        return;
    // Blocked while the timer goes, and one it raised meanwhile taken, so
    // that none reaches the handler that was there before (by default,
    // SIGALRM ends the process).
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, &alarm, &mask);
    ::timer_delete(m_timer);
    const timespec now {};
    while (::sigtimedwait(&alarm, nullptr, &now) == SIGALRM) { }
    ::sigaction(SIGALRM, &m_before, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

std::uint64_t SignalStream::delivered() const
{
    return signal_stream::g_delivered.load(std::memory_order_relaxed);
}

} // namespace tw::testsupport
