#pragma once
// TCP on 127.0.0.1 for tests and benchmarks: listeners on a port the system
// picks, free ports for programs that open their own listener, and client
// connections. Every socket is close-on-exec and owned by the caller.

#include "platform/posix/UniqueFd.h"

#include <netinet/in.h>

#include <cstdint>
#include <vector>

namespace tw::testsupport {

// 127.0.0.1:`port`, ready for bind or connect.
sockaddr_in loopbackAddress(std::uint16_t port);

struct ListeningSocket {
    UniqueFd socket;
    std::uint16_t port = 0;
};

// A socket listening on 127.0.0.1 at a port the system picks; an invalid
// socket and port 0 when none could be opened.
ListeningSocket listenLoopback(int backlog = 16);
// The same on the port given, as another program that took it would
// listen; invalid when it is in use.
ListeningSocket listenLoopbackOn(std::uint16_t port, int backlog = 16);

// A socket listening on ::1 at a port the system picks; an invalid socket
// and port 0 when the machine has no ::1. The socket takes IPv6 only, so
// nothing reaches it through 127.0.0.1.
ListeningSocket listenLoopbackV6(int backlog = 16);

// A listener that answers no further connection attempt: it never accepts,
// and its queue is filled by the connections kept beside it, so the system
// drops later attempts and a connect to its port waits for the caller's
// time-out. An invalid listener when none could be opened.
struct UnansweredListener {
    ListeningSocket listener;
    std::vector<UniqueFd> fillers;
};
UnansweredListener listenUnanswered();

// A port of 127.0.0.1 that no one used a moment ago, chosen below the
// ephemeral range (see firstEphemeralPort) where there is room; 0 when none.
std::uint16_t freeLoopbackPort();

// The first port the system hands out as the source port of outgoing
// connections (32768 unless configured otherwise).
std::uint16_t firstEphemeralPort();

// A socket connected to 127.0.0.1:`port` (TCP_NODELAY set); invalid when
// nothing accepts there.
UniqueFd connectLoopback(std::uint16_t port);

// Both ends of one TCP connection on 127.0.0.1.
struct LoopbackConnection {
    UniqueFd client;
    UniqueFd server;
};

// A fresh connection; both ends invalid when none could be made.
LoopbackConnection connectLoopbackPair();

// Every byte sent (without SIGPIPE), or every byte received; false when a
// call fails or the peer has closed.
bool sendAll(int socket, const void* bytes, std::size_t length);
bool receiveAll(int socket, void* bytes, std::size_t length);

} // namespace tw::testsupport
