#pragma once
// A stream of a harmless signal, as a host's interval timer or profiler
// sends one: while the object lives, SIGALRM comes to the thread that made
// it every `period`, to a handler installed without SA_RESTART, so that the
// thread's blocking calls return early with EINTR. The handler and the
// timer go with the object. One stream at a time in a process; one thread
// drives it.

#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdint>

namespace tw::testsupport {

class SignalStream {
public:
    explicit SignalStream(std::chrono::milliseconds period);
    ~SignalStream();
    SignalStream(const SignalStream&) = delete;
    SignalStream& operator=(const SignalStream&) = delete;

    // Whether the handler and the timer are in place.
    bool isRunning() const { return m_running; }
    // The signals handled since the stream began.
    std::uint64_t delivered() const;

private:
    struct sigaction m_before { };
    timer_t m_timer {};
    bool m_running = false;
};

} // namespace tw::testsupport
