#pragma once
// Reads exactly as many bytes as asked for before a deadline. Each wait is
// for what is left, so a peer that sends a byte now and then cannot stretch
// the read past the deadline.

#include "common/net/SocketOptions.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tw::authclient {

enum class Received {
    All,
    TimedOut,
    // The peer closed the connection before all had come.
    Closed,
    // A wait or a read failed: the thread's last socket error says why.
    Failed,
};

Received receiveBefore(
    net::Socket socket, std::uint8_t* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline);

} // namespace tw::authclient
