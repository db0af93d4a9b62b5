#include "common/net/ConnectTcp.h"

#include "common/net/SocketError.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace tw::net {
namespace {

TcpConnection failed(ConnectStep step, int socketError)
{
    TcpConnection connection;
    connection.failedStep = step;
    connection.socketError = socketError;
    return connection;
}

// Zero when the name resolved, else the socket error code.
int resolve(const std::string& host, in_addr& address)
{
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return 0;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = host.empty() ? EAI_NONAME : ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || !found) {
        const int code = wsaErrorFromAddrInfo(result != 0 ? result : EAI_NONAME);
        SetLastSocketError(code);
        return code;
    }
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return 0;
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

// connect() that gives up after `limit`: the socket connects without
// blocking and the wait is a poll. Zero on success, else -1 with errno.
int connectWithin(Socket socket, const sockaddr_in& target, std::chrono::milliseconds limit)
{
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        return -1;
    int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && errno == EINPROGRESS) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + limit;
        pollfd waiting { socket, POLLOUT, 0 };
        int ready = 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            ready = ::poll(&waiting, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
            if (ready >= 0 || errno != EINTR)
                break;
        }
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
        result = 0;
    }
    if (result != 0)
        return -1;
    return ::fcntl(socket, F_SETFL, flags);
}

} // namespace

TcpConnection ConnectTcp(const std::string& host, std::uint16_t port, const TcpOptions& options)
{
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (const int code = resolve(host, target.sin_addr); code != 0)
        return failed(ConnectStep::Resolve, code);

    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return failed(ConnectStep::CreateSocket, SetLastSocketErrorFromErrno());
    applyOptions(socket.get(), options);
    const int result = options.connectTimeout.count() > 0
        ? connectWithin(socket.get(), target, options.connectTimeout)
        : ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0)
        return failed(ConnectStep::Connect, SetLastSocketErrorFromErrno());

    TcpConnection connection;
    connection.socket = std::move(socket);
    return connection;
}

} // namespace tw::net
