#include "platform/directory/TlsHandshakeLimit.h"

#include "platform/posix/SignalStack.h"

#include <sys/socket.h>

#include <system_error>

namespace tw::directory {

void TlsHandshakeLimit::Watch(int socket)
{
    std::lock_guard lock(m_lock);
    m_watched = true;
    if (m_stopped || m_watcher.joinable())
        return;
    try {
        m_watcher = std::thread([this, socket] {
            ensureSignalStack();
            std::unique_lock waiting(m_lock);
            if (!m_wake.wait_for(waiting, m_limit, [this] { return m_stopped; }))
                ::shutdown(socket, SHUT_RD);
        });
    } catch (const std::system_error&) {
        // Watch runs inside libldap's connect, which no exception may leave:
        // it would leave the library's locks held. With no thread to keep
        // the limit, the handshake's time is up at once.
        ::shutdown(socket, SHUT_RD);
    }
}

void TlsHandshakeLimit::Stop()
{
    std::thread watcher;
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
        watcher = std::move(m_watcher);
    }
    m_wake.notify_all();
    if (watcher.joinable())
        watcher.join();
}

bool TlsHandshakeLimit::Watched()
{
    std::lock_guard lock(m_lock);
    return m_watched;
}

} // namespace tw::directory
