#include "console/connections/tests/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::connections::testing {

namespace {

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

LoopbackListener::LoopbackListener()
{
    if (::pipe(m_stopPipe) != 0)
        return;
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(m_socket, 4) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    ::close(m_socket);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

int LoopbackListener::Accept()
{
    return WaitReadable(m_socket) < 0 ? -1 : ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
}

int LoopbackListener::WaitReadable(int first, int second)
{
    pollfd entries[3] = { { m_stopPipe[0], POLLIN, 0 }, { first, POLLIN, 0 }, { second, POLLIN, 0 } };
    const nfds_t count = second < 0 ? 2 : 3;
    if (::poll(entries, count, -1) <= 0 || entries[0].revents != 0)
        return -1;
    return entries[1].revents != 0 ? first : second;
}

void LoopbackListener::Stop()
{
    const char stop = 1;
    while (::write(m_stopPipe[1], &stop, 1) < 0) { }
}

int ConnectLoopback(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace tw::connections::testing
