/*
 * Fills a buffer from a socket by alternating between a wait bounded by the deadline and a read of
 * whatever has come.
 */
#include "libs/authclient/src/ReceiveBefore.h"

#include "common/net/SocketCalls.h"
#include "common/net/SocketError.h"
#include "platform/posix/PollUntil.h"

namespace tw::authclient {

Received receiveBefore(
    net::Socket socket, std::uint8_t* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline)
{
    // A length of 0 returns All without waiting.
    for (std::size_t done = 0; done < length;) {
        const int ready = pollUntil(socket, POLLIN, deadline);
        if (ready == 0)
            return Received::TimedOut;
        if (ready < 0) {
            // The wait leaves its error in errno; it is moved to the last socket error, where
            // callers look.
            net::SetLastSocketErrorFromErrno();
            return Received::Failed;
        }
        const long got = net::receiveBytes(socket, buffer + done, length - done);
        if (got == 0)
            return Received::Closed;
        // A read that would block after a successful wait is no failure; the loop waits again with
        // the same deadline.
        if (got < 0 && !net::lastCallWouldBlock())
            return Received::Failed;
        if (got > 0)
            done += static_cast<std::size_t>(got);
    }
    return Received::All;
}

} // namespace tw::authclient
