/*
 * Binds a Unix datagram socket under a path or an abstract name and hands out at most one datagram
 * per call. The constructor does not throw when the bind fails; it leaves the bound flag false,
 * and receive then returns at once instead of waiting.
 */
#include "testing/NotifySocket.h"

#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tw::testsupport {

NotifySocket::NotifySocket(std::string name)
    : m_name(std::move(name))
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A name that fills sun_path entirely is refused too, so the zeroed address keeps a
    // terminating zero after a path.
    if (m_name.empty() || m_name.size() >= sizeof address.sun_path)
        return;
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::memcpy(address.sun_path, m_name.data(), m_name.size());
    if (m_name[0] == '@')
        address.sun_path[0] = '\0';
    // The length counts only the name's own bytes, since in the abstract namespace trailing zeros
    // would become part of the name: "@ab" binds the three bytes zero, a, b.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + m_name.size());
    m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
}

NotifySocket::~NotifySocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Only a path this object bound is removed; a file that was already there and made the bind
    // fail stays.
    if (m_bound && m_name[0] == '/')
        ::unlink(m_name.c_str());
}

std::string NotifySocket::receive(std::chrono::milliseconds limit)
{
    if (!m_bound)
        return {};
    pollfd wait { m_fd, POLLIN, 0 };
    if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
        return {};
    char buffer[512];
    const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

} // namespace tw::testsupport
