#include "common/net/ConnectTcp.h"

#include "common/net/SocketError.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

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
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        return failed(ConnectStep::Connect, SetLastSocketErrorFromErrno());

    TcpConnection connection;
    connection.socket = std::move(socket);
    return connection;
}

} // namespace tw::net
