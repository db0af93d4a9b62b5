/*
 * Accepts loopback connections for a test peer's thread, with every wait polling a stop pipe
 * beside its sockets. Stop writes one byte that no code here reads, so the pipe stays readable and
 * later waits end at once too.
 */
#include "console/connections/tests/LoopbackListener.h"

#include "testing/Loopback.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::connections::testing {

LoopbackListener::LoopbackListener()
{
    if (::pipe(m_stopPipe) != 0)
        return;
    testsupport::ListeningSocket listener = testsupport::listenLoopback(4);
    m_socket = std::move(listener.socket);
    m_port = listener.port;
}

LoopbackListener::~LoopbackListener()
{
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

int LoopbackListener::Accept()
{
    return WaitReadable(m_socket.get()) < 0 ? -1 : ::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
}

int LoopbackListener::WaitReadable(int first, int second)
{
    pollfd entries[3] = { { m_stopPipe[0], POLLIN, 0 }, { first, POLLIN, 0 }, { second, POLLIN, 0 } };
    // With one socket the third entry is left out, so the default -1 is never polled.
    const nfds_t count = second < 0 ? 2 : 3;
    // A stop wins even when a socket is readable at the same moment.
    if (::poll(entries, count, -1) <= 0 || entries[0].revents != 0)
        return -1;
    return entries[1].revents != 0 ? first : second;
}

void LoopbackListener::Stop()
{
    const char stop = 1;
    while (::write(m_stopPipe[1], &stop, 1) < 0) { }
}

} // namespace tw::connections::testing
