#pragma once
// The loopback echo's serving loop, shared by the echo inside a benchmark
// program and the echo program of its own.

#include <cstddef>

namespace tw::net::bench {

// The most one read of the echo takes and one send gives back.
inline constexpr std::size_t kEchoChunk = 1 << 16;

// Accepts connections on `listener` until it fails, each served by a thread
// of its own that sends back what it reads until the peer closes.
void ServeEcho(int listener);

} // namespace tw::net::bench
