/*
 * Accepts one client on a worker thread, connects to the server for it and passes bytes both ways,
 * appending them to one copy per direction. Headers are parsed from those copies at each request,
 * under the lock that the worker takes to append.
 */
#include "console/connections/tests/TrafficTap.h"

#include "testing/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tw::connections::testing {

TrafficTap::TrafficTap(std::uint16_t serverPort)
    : m_thread([this, serverPort] { Relay(serverPort); })
{
}

TrafficTap::~TrafficTap()
{
    Stop();
}

void TrafficTap::Stop()
{
    // The worker waits inside the listener, so the listener is stopped before the join.
    m_listener.Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TrafficTap::Relay(std::uint16_t serverPort)
{
    const int client = m_listener.Accept();
    const int server = client < 0 ? -1 : testsupport::connectLoopback(serverPort).release();
    std::uint8_t buffer[65536];
    for (bool open = server >= 0; open;) {
        const int from = m_listener.WaitReadable(client, server);
        const long got = from < 0 ? -1 : ::recv(from, buffer, sizeof buffer, 0);
        // A recv of 0 (peer closed) or -1 ends the relay, as does a short send. MSG_NOSIGNAL turns
        // a write to a closed peer into an error instead of SIGPIPE.
        open = got > 0 && ::send(from == client ? server : client, buffer, got, MSG_NOSIGNAL) == got;
        if (open) {
            const std::lock_guard guard(m_lock);
            std::vector<std::uint8_t>& copy = from == client ? m_fromClient : m_fromServer;
            copy.insert(copy.end(), buffer, buffer + got);
        }
    }
    if (server >= 0)
        ::close(server);
    if (client >= 0)
        ::close(client);
}

std::vector<net::MessageHeader> TrafficTap::Headers(const std::vector<std::uint8_t>& stream)
{
    std::vector<net::MessageHeader> headers;
    for (std::size_t offset = 0; offset + net::kHeaderSize <= stream.size();) {
        const net::MessageHeader header = net::MessageHeader::read(stream.data() + offset);
        // totalSize counts the header too; a size of 0 would keep the offset in place and the loop
        // would never end.
        if (header.totalSize < net::kHeaderSize)
            break;
        headers.push_back(header);
        offset += header.totalSize;
    }
    return headers;
}

std::vector<net::MessageHeader> TrafficTap::ClientHeaders() const
{
    const std::lock_guard guard(m_lock);
    return Headers(m_fromClient);
}

std::vector<net::MessageHeader> TrafficTap::ServerHeaders() const
{
    const std::lock_guard guard(m_lock);
    return Headers(m_fromServer);
}

} // namespace tw::connections::testing
