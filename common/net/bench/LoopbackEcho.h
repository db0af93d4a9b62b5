#pragma once
// The baseline every network benchmark is measured beside: a plain TCP echo
// on loopback, one server thread per connection sending back what it reads.

#include "testing/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace tw::net::bench {

// The echo in a process of its own (the program tw_loopback_echo), as the
// servers it is compared with run in theirs: its threads do not share the
// benchmark program's scheduling and memory. Start it from main, whose thread
// outlives it (testsupport::ChildProcess); it ends with the object.
class EchoProcess {
public:
    EchoProcess();
    // False when the program did not start or did not listen in time.
    bool isRunning() const { return m_port != 0; }
    std::uint16_t Port() const { return m_port; }

private:
    testsupport::ChildProcess m_process;
    std::uint16_t m_port = 0;
};

// One round trip of state.range(0) bytes per iteration on a connection of the
// calling benchmark thread to the echo at `port`. Large messages are sent as
// far as the socket takes them while the echo is read, in the same thread, so
// that they do not fill both socket buffers.
void RunLoopbackEcho(benchmark::State& state, std::uint16_t port);

} // namespace tw::net::bench
