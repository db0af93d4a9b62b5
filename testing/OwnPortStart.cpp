#include "testing/OwnPortStart.h"

#include "testing/Loopback.h"

namespace tw::testsupport {

std::uint16_t startOnOwnPort(ChildProcess& child, std::uint16_t port, const std::function<ChildSpec()>& spec,
    const std::function<std::uint16_t()>& moveToFreshPort, std::chrono::milliseconds limit)
{
    for (int attempt = 1; port != 0; ++attempt) {
        if (!child.start(spec()))
            return 0;
        if (child.waitForOwnPort(port, limit))
            return port;
        // Something else holds the port: a listener, answering or not, or a
        // socket bound to it for a moment.
        const bool taken = !listenLoopbackOn(port).socket.isValid();
        child.stop();
        if (!taken || attempt == kOwnPortAttempts)
            return 0;
        port = moveToFreshPort();
    }
    return 0;
}

} // namespace tw::testsupport
