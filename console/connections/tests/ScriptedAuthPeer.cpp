#include "console/connections/tests/ScriptedAuthPeer.h"

#include "common/net/CommsHost.h"

#include <unistd.h>

namespace tw::connections::testing {

ScriptedAuthPeer::ScriptedAuthPeer(Script script)
    : m_script(std::move(script))
    , m_thread([this] { Serve(); })
{
}

ScriptedAuthPeer::~ScriptedAuthPeer()
{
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
            message.Send(client, error);
        }
    }
}

} // namespace tw::connections::testing
