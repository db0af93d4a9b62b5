/*
 * Plays a server on a thread of its own: Serve accepts one connection after another and answers
 * each request through the script, until the client is gone or the listener is stopped. The
 * destructor relies on that stop to end the thread.
 */
#include "console/connections/tests/ScriptedAuthPeer.h"

#include "common/net/CommsHost.h"
#include "platform/posix/WriteAll.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::connections::testing {

// The thread is the last member declared, so the script, the listener and the counters exist
// before Serve uses them.
ScriptedAuthPeer::ScriptedAuthPeer(Script script)
    : m_script(std::move(script))
    , m_thread([this] { Serve(); })
{
}

ScriptedAuthPeer::~ScriptedAuthPeer()
{
    // Serve waits without a timeout, so a join before the stop could wait forever.
    m_listener.Stop();
    m_thread.join();
}

void ScriptedAuthPeer::Serve()
{
    net::CAuthSvrMessage message(net::TransportPolicy::server(), net::stderrCommsHost());
    for (int client; (client = m_listener.Accept()) >= 0; ::close(client)) {
        ++m_connections;
        std::string error;
        while (m_listener.WaitReadable(client) >= 0 && message.Receive(client, error)) {
            m_script(message);
            // Corked, the copy reaches the client with the reply, before its next request.
            const bool twice = message.GetOpcode() == m_twice;
            const int cork = 1;
            if (twice)
                ::setsockopt(client, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
            message.Send(client, error);
            if (twice) {
                // The copy is the message's image written as it stands, not a second Send.
                const std::span<const std::uint8_t> image = message.GetImage();
                (void)writeAll(client, image.data(), image.size());
                const int uncork = 0;
                ::setsockopt(client, IPPROTO_TCP, TCP_CORK, &uncork, sizeof uncork);
            }
        }
    }
}

} // namespace tw::connections::testing
