#include "agent/ProxyRelay.h"

#include "common/text/DecimalText.h"
#include "platform/codec/CharClass.h"
#include "platform/posix/SyncEvent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tw::agent {
namespace {

bool splitTarget(const std::string& target, std::string& host, std::string& port)
{
    const std::size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == target.size())
        return false;
    host = target.substr(0, colon);
    port = target.substr(colon + 1);
    // The resolver would cut a port past 65535 to its low 16 bits.
    if (!text::ParsePort(port))
        return false;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return true;
}

// The bytes of a numeric address, an IPv4-mapped IPv6 address as the IPv4
// address it maps; nothing for a name.
std::optional<std::string> addressBytes(const std::string& host)
{
    in_addr v4 {};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return std::string(reinterpret_cast<const char*>(&v4), sizeof v4);
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) != 1)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(v6.s6_addr);
    return IN6_IS_ADDR_V4MAPPED(&v6) ? std::string(bytes + 12, 4) : std::string(bytes, sizeof v6.s6_addr);
}

// Two numeric addresses are the same host when their bytes are, whichever
// way each is written ("::ffff:127.0.0.1" is 127.0.0.1, "0::1" is "::1");
// names are compared as DNS compares them: ASCII letters without regard to
// case, every other byte exactly ("MÜNCHEN" is another name than "münchen").
bool sameHost(const std::string& first, const std::string& second)
{
    const std::optional<std::string> firstBytes = addressBytes(first);
    const std::optional<std::string> secondBytes = addressBytes(second);
    if (firstBytes && secondBytes)
        return *firstBytes == *secondBytes;
    return text::EqualsNoCaseAscii(first, second);
}

// Connects one address without blocking past the time-out or the stop event;
// on failure the socket is empty and `error` holds the errno.
UniqueFd connectAddress(const addrinfo& address, std::chrono::seconds timeout, const SyncEvent& stop, int& error)
{
    UniqueFd socket(::socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid()) {
        error = errno;
        return socket;
    }
    error = 0;
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd waits[2] = { { socket.get(), POLLOUT, 0 }, { stop.fd(), POLLIN, 0 } };
            const int ready = ::poll(waits, 2, static_cast<int>(timeout.count() * 1000));
            socklen_t length = sizeof error;
            if (ready <= 0 || waits[1].revents != 0)
                error = ETIMEDOUT;
            else
                ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length);
        }
    }
    if (error != 0)
        return UniqueFd();
    ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) & ~O_NONBLOCK);
    const int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

// Sends every byte, waiting for room together with the stop event, so that
// a peer that reads nothing keeps no relay from stopping.
bool sendUnlessStopped(net::Socket socket, const char* data, std::size_t length, const SyncEvent& stop)
{
    while (length > 0) {
        const ssize_t written = ::send(socket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
        pollfd waits[2] = { { socket, POLLOUT, 0 }, { stop.fd(), POLLIN, 0 } };
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return false;
        if (waits[1].revents != 0)
            return false;
    }
    return true;
}

} // namespace

bool IsListedTarget(const std::vector<std::string>& relayTargets, std::string_view target)
{
    // Host and port compared apart, so that an IPv6 address matches with or
    // without its brackets ("::1:7251" is "[::1]:7251") and an address in
    // any of its forms.
    std::string host;
    std::string port;
    const bool split = splitTarget(std::string(target), host, port);
    for (const std::string& listed : relayTargets) {
        if (text::EqualsNoCaseAscii(listed, target))
            return true;
        std::string listedHost;
        std::string listedPort;
        if (split && splitTarget(listed, listedHost, listedPort) && sameHost(listedHost, host)
            && text::ParsePort(listedPort) == text::ParsePort(port))
            return true;
    }
    return false;
}

Result<UniqueFd> ConnectTarget(const std::string& target, std::chrono::seconds timeout, const SyncEvent& stop)
{
    std::string host;
    std::string port;
    if (!splitTarget(target, host, port))
        return Status::error("The target " + target + " is not \"host:port\"");
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0)
        return Status::error("Cannot resolve " + target + ": " + gai_strerror(resolved));
    int error = ECONNREFUSED;
    for (const addrinfo* address = found; address; address = address->ai_next) {
        UniqueFd socket = connectAddress(*address, timeout, stop, error);
        if (socket.isValid()) {
            ::freeaddrinfo(found);
            return socket;
        }
    }
    ::freeaddrinfo(found);
    return Status::error("Cannot connect to " + target + ": " + std::strerror(error), error);
}

void RelayBytes(net::Socket first, net::Socket second, const SyncEvent& stop)
{
    std::vector<char> buffer(65536);
    pollfd waits[3] = { { first, POLLIN, 0 }, { second, POLLIN, 0 }, { stop.fd(), POLLIN, 0 } };
    while (true) {
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[2].revents != 0)
            return;
        for (int side = 0; side < 2; ++side) {
            if (waits[side].revents == 0)
                continue;
            const ssize_t got = ::recv(waits[side].fd, buffer.data(), buffer.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || !sendUnlessStopped(waits[1 - side].fd, buffer.data(), static_cast<std::size_t>(got), stop))
                return;
        }
    }
}

} // namespace tw::agent
