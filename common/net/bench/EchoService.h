#pragma once
// The loopback echo's serving loop, run by the echo program, and the size of
// its reads, which the benchmarks' clients share.

#include <cstddef>

namespace tw::net::bench {

// The most one read of the echo takes and one send gives back.
inline constexpr std::size_t kEchoChunk = 1 << 16;

// Accepts connections on `listener` until it fails, each served by a thread
// of its own that sends back what it reads until the peer closes.
void ServeEcho(int listener);

} // namespace tw::net::bench
