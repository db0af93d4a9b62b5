/*
 * Fills one end of a Unix socket pair while nobody reads, then drops that end on return, so the
 * receiver finds the bytes followed by the end of the stream.
 */
#include "testing/QueuedBytes.h"

#include <sys/socket.h>

namespace tw::testsupport {

UniqueFd SocketWithBytes(std::span<const std::uint8_t> bytes)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return UniqueFd();
    const UniqueFd sender(ends[0]);
    UniqueFd receiver(ends[1]);
    const int buffer = 1 << 18;
    setsockopt(sender.get(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(receiver.get(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // Nothing reads yet: bytes that do not fit would block for ever.
    for (std::size_t sent = 0; sent < bytes.size();) {
        const long wrote = send(sender.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full buffer gives -1 here rather than a wait. Empty input skips the loop and leaves
        // just the end of the stream.
        if (wrote <= 0)
            return UniqueFd();
        sent += static_cast<std::size_t>(wrote);
    }
    return receiver;
}

} // namespace tw::testsupport
