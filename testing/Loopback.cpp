/*
 * Provides TCP sockets on the loopback address: listeners, single connections, connected pairs,
 * and a listener that leaves new connections unanswered. The IPv4 listeners go through
 * bindLoopback, which reports the port really bound, and connectLoopback takes such a port to
 * reach them. Setup failures come back as empty results and not as exceptions, so callers check
 * isValid() or the port. sendAll and receiveAll move a whole buffer over a connected socket or
 * report false.
 */
#include "testing/Loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace tw::testsupport {

namespace {

// Bound to 127.0.0.1 at `port`, or at a port the system picks for 0, with that port.
ListeningSocket bindLoopback(std::uint16_t port = 0)
{
    // The socket is bound but does not listen yet, which is enough to find out whether a port is
    // free.
    ListeningSocket bound { UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0 };
    sockaddr_in address = loopbackAddress(port);
    socklen_t length = sizeof address;
    if (!bound.socket.isValid() || ::bind(bound.socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0
        || ::getsockname(bound.socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    // getsockname has overwritten the address, so a request for port 0 yields the port the system
    // picked.
    bound.port = ntohs(address.sin_port);
    return bound;
}

} // namespace

sockaddr_in loopbackAddress(std::uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

ListeningSocket listenLoopback(int backlog)
{
    return listenLoopbackOn(0, backlog);
}

ListeningSocket listenLoopbackOn(std::uint16_t port, int backlog)
{
    ListeningSocket listener = bindLoopback(port);
    if (listener.socket.isValid() && ::listen(listener.socket.get(), backlog) != 0)
        return {};
    return listener;
}

ListeningSocket listenLoopbackV6(int backlog)
{
    ListeningSocket listener { UniqueFd(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0 };
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof address;
    const int on = 1;
    // IPV6_V6ONLY has to be set before bind, as Linux refuses to change it on a bound socket.
    if (!listener.socket.isValid()
        || ::setsockopt(listener.socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0
        || ::bind(listener.socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0
        || ::getsockname(listener.socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::listen(listener.socket.get(), backlog) != 0)
        return {};
    listener.port = ntohs(address.sin6_port);
    return listener;
}

std::uint16_t firstEphemeralPort()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned first = 32768;
    range >> first;
    // If the file cannot be opened, 32768 stays. The clamp keeps the value within 16 bits and
    // above the privileged ports: 1024 becomes 1025.
    return static_cast<std::uint16_t>(std::clamp(first, 1025u, 65535u));
}

std::uint16_t freeLoopbackPort()
{
    // The system hands out the ephemeral ports as the source ports of every
    // outgoing connection, so a program told to listen on one of them may
    // find it taken by the time it binds. Below that range only programs
    // given a port explicitly use one.
    constexpr std::uint16_t kLowest = 10000;
    const std::uint16_t limit = firstEphemeralPort();
    if (limit > kLowest) {
        std::mt19937 pick(std::random_device {}());
        // The upper end is inclusive, hence the 1 taken off: a limit of 32768 gives ports from
        // 10000 to 32767.
        std::uniform_int_distribution<unsigned> ports(kLowest, limit - 1u);
        for (int attempt = 0; attempt < 64; ++attempt) {
            const auto port = static_cast<std::uint16_t>(ports(pick));
            // The port is only tried, not kept for the caller, so another program can still take
            // it before the caller binds.
            if (bindLoopback(port).socket.isValid())
                return port;
        }
    }
    // Reached when the ephemeral range starts at 10000 or lower, or when 64 tries found no free
    // port. The system then picks one; 0 means that this failed too.
    return bindLoopback().port;
}

UniqueFd connectLoopback(std::uint16_t port)
{
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(port);
    if (!socket.isValid() || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // With nothing listening on a port of the ephemeral range, the kernel can
    // pick that very port as the source and connect the socket to itself;
    // that is no peer.
    sockaddr_in local {};
    socklen_t length = sizeof local;
    // Both ports are in network byte order, so they compare directly. A connection to port 40000
    // whose own port is also 40000 is dropped here.
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0
        || local.sin_port == address.sin_port)
        return {};
    // Small writes go out at once and do not wait for earlier data to be acknowledged.
    const int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

UnansweredListener listenUnanswered()
{
    constexpr int kMaxFillers = 16;
    constexpr int kAnswerWaitMs = 200;
    // A backlog of 0 keeps the queue as short as possible; Linux still queues one connection, so
    // at least one filler is needed.
    UnansweredListener unanswered { listenLoopback(0), {} };
    if (!unanswered.listener.socket.isValid())
        return unanswered;
    const sockaddr_in address = loopbackAddress(unanswered.listener.port);
    // Fill the queue until an attempt goes unanswered.
    for (int i = 0; i < kMaxFillers; ++i) {
        // Non-blocking, since a blocking connect to a full queue would hang in the kernel's
        // retries.
        UniqueFd filler(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!filler.isValid())
            return {};
        if (::connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            unanswered.fillers.push_back(std::move(filler));
            continue;
        }
        pollfd waiting { filler.get(), POLLOUT, 0 };
        // The poll returns early once the attempt succeeds or fails; 0 after 200 ms means that
        // nobody answered and the queue is full.
        const bool answered = ::poll(&waiting, 1, kAnswerWaitMs) > 0;
        unanswered.fillers.push_back(std::move(filler));
        if (!answered)
            return unanswered;
    }
    // All 16 attempts were answered, so the listener cannot be called unanswered and nothing is
    // returned.
    return {};
}

LoopbackConnection connectLoopbackPair()
{
    const ListeningSocket listener = listenLoopback(1);
    // One thread can do both ends: the kernel completes the connection into the listener's queue,
    // and accept4 then takes it from there.
    LoopbackConnection connection { connectLoopback(listener.port), {} };
    if (listener.socket.isValid() && connection.client.isValid())
        connection.server.reset(::accept4(listener.socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
    // Covers a failure at any step, as the server end is only filled once the other two sockets
    // are valid. The caller gets both ends or neither.
    if (!connection.server.isValid())
        return {};
    return connection;
}

bool sendAll(int socket, const void* bytes, std::size_t length)
{
    const auto* next = static_cast<const char*>(bytes);
    for (std::size_t done = 0; done < length;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; the default SIGPIPE would end
        // the test program. A send may take only part: after 600 of 1000 bytes the next turn
        // offers the other 400.
        const ssize_t sent = ::send(socket, next + done, length - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAll(int socket, void* bytes, std::size_t length)
{
    auto* next = static_cast<char*>(bytes);
    for (std::size_t done = 0; done < length;) {
        const ssize_t got = ::recv(socket, next + done, length - done, 0);
        // 0 means that the peer closed before everything arrived. Bytes received until then are
        // already in the buffer, but their number is not reported.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace tw::testsupport
