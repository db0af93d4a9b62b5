#pragma once
// The baseline every network benchmark is measured beside: a plain TCP echo
// on loopback, one server thread per connection sending back what it reads.

#include <benchmark/benchmark.h>

namespace tw::net::bench {

// One round trip of state.range(0) bytes per iteration on a connection of the
// calling benchmark thread. The echo server starts on first use and lives for
// the process. Large messages are sent as far as the socket takes them while
// the echo is read, in the same thread, so that they do not fill both socket
// buffers.
void RunLoopbackEcho(benchmark::State& state);

} // namespace tw::net::bench
