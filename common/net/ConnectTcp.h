#pragma once
// Opening a stream connection to a host: resolving an IPv4 or IPv6 address
// (with or without its brackets, "[::1]") or a name, creating the socket
// with its options and connecting to each of the name's addresses in turn
// until one answers. The one way every client of the authorization server
// and the tests connect.

#include "common/net/SocketOptions.h"
#include "platform/posix/UniqueFd.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace tw::net {

// Options set on the socket before it connects; zero leaves the system's
// value. On Linux the send time-out also bounds connect() itself.
struct TcpOptions {
    std::chrono::milliseconds receiveTimeout { 0 };
    std::chrono::milliseconds sendTimeout { 0 };
    int receiveLowWater = 0; // SO_RCVLOWAT, bytes
    int sendLowWater = 0; // SO_SNDLOWAT: Linux refuses it, so it is best effort
    // Bounds connect() alone; a connection not made by then fails with
    // WSAETIMEDOUT. Zero leaves it to the send time-out and the system.
    std::chrono::milliseconds connectTimeout { 0 };
};

enum class ConnectStep { Resolve, CreateSocket, Connect };

// The connected socket, or the step that failed with its Windows socket error
// code, which is also the thread's last socket error (SocketError.h).
struct TcpConnection {
    UniqueFd socket;
    ConnectStep failedStep = ConnectStep::Resolve;
    int socketError = 0;

    explicit operator bool() const { return socket.isValid(); }
};

TcpConnection ConnectTcp(const std::string& host, std::uint16_t port, const TcpOptions& options);

} // namespace tw::net
