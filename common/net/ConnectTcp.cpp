#include "common/net/ConnectTcp.h"

#include "common/net/SocketError.h"
#include "platform/posix/PollUntil.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <string>

namespace tw::net {
namespace {

TcpConnection failed(ConnectStep step, int socketError)
{
    TcpConnection connection;
    connection.failedStep = step;
    connection.socketError = socketError;
    return connection;
}

// The host's addresses in the resolver's order, IPv6 and IPv4 alike; null
// with the socket error code when the name does not resolve. An IPv6
// address may come in the brackets that host-and-port texts put around it
// ("[::1]"): the resolver takes it without them.
struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddrInfoFree>;

AddressList resolve(const std::string& host, std::uint16_t port, int& code)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    const std::string name = bracketed ? host.substr(1, host.size() - 2) : host;
    addrinfo* found = nullptr;
    const int result
        = name.empty() ? EAI_NONAME : ::getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (result != 0 || !found) {
        if (found)
            ::freeaddrinfo(found);
        code = wsaErrorFromAddrInfo(result != 0 ? result : EAI_NONAME);
        SetLastSocketError(code);
        return nullptr;
    }
    return AddressList(found);
}

void applyOptions(Socket socket, const TcpOptions& options)
{
    const CSocketOptions set(socket);
    if (options.receiveTimeout.count() > 0)
        set.SetRecvTimeoutMs(static_cast<std::uint32_t>(options.receiveTimeout.count()));
    if (options.sendTimeout.count() > 0)
        set.SetSendTimeout(static_cast<unsigned>((options.sendTimeout.count() + 999) / 1000));
    if (options.receiveLowWater > 0)
        set.SetOptionNamed(SO_RCVLOWAT, "Recv low water", options.receiveLowWater);
    if (options.sendLowWater > 0)
        set.SetOptionNamed(SO_SNDLOWAT, "Send low water", options.sendLowWater);
}

// Waits for the end of a connect() that goes on in the background, at most
// `limit` (zero: until the system ends it). Zero once connected, else -1
// with errno.
int awaitConnected(Socket socket, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const int ready = pollUntil(socket, POLLOUT, limit.count() > 0 ? Clock::now() + limit : Clock::time_point::max());
    if (ready == 0) {
        errno = ETIMEDOUT;
        return -1;
    }
    if (ready < 0)
        return -1;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return -1;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

// connect() that gives up after `limit`: the socket connects without
// blocking and the wait is a poll. Zero on success, else -1 with errno.
int connectWithin(Socket socket, const addrinfo& target, std::chrono::milliseconds limit)
{
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return -1;
    int result = ::connect(socket, target.ai_addr, target.ai_addrlen);
    if (result != 0 && errno == EINPROGRESS)
        result = awaitConnected(socket, limit);
    if (result != 0)
        return -1;
    return ::fcntl(socket, F_SETFL, flags);
}

// connect() that blocks, bounded by the send time-out as the system bounds
// it. One a signal interrupts goes on in the background and is waited for:
// calling connect() again would fail with EALREADY.
int connectBlocking(Socket socket, const addrinfo& target, std::chrono::milliseconds sendTimeout)
{
    if (::connect(socket, target.ai_addr, target.ai_addrlen) == 0)
        return 0;
    return errno == EINTR ? awaitConnected(socket, sendTimeout) : -1;
}

} // namespace

TcpConnection ConnectTcp(const std::string& host, std::uint16_t port, const TcpOptions& options)
{
    int code = 0;
    const AddressList addresses = resolve(host, port, code);
    if (!addresses)
        return failed(ConnectStep::Resolve, code);

    // Each address in turn, so a name whose first address has no listener
    // (::1 before 127.0.0.1, or the reverse) still reaches the host; the
    // failure reported is that of the last address tried.
    TcpConnection last = failed(ConnectStep::CreateSocket, 0);
    for (const addrinfo* target = addresses.get(); target; target = target->ai_next) {
        UniqueFd socket(::socket(target->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket.isValid()) {
            last = failed(ConnectStep::CreateSocket, SetLastSocketErrorFromErrno());
            continue;
        }
        applyOptions(socket.get(), options);
        const int result = options.connectTimeout.count() > 0
            ? connectWithin(socket.get(), *target, options.connectTimeout)
            : connectBlocking(socket.get(), *target, options.sendTimeout);
        if (result != 0) {
            last = failed(ConnectStep::Connect, SetLastSocketErrorFromErrno());
            continue;
        }
        TcpConnection connection;
        connection.socket = std::move(socket);
        return connection;
    }
    SetLastSocketError(last.socketError);
    return last;
}

} // namespace tw::net
