#include "common/net/SocketCalls.h"

#include "common/net/SocketError.h"
#include "platform/posix/PollUntil.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <thread>

namespace tw::net {
namespace socket_calls {

using Clock = std::chrono::steady_clock;

// Which way a call moves bytes: it names the event a repeat waits for and
// the socket's time-out (SO_RCVTIMEO or SO_SNDTIMEO) that bounds it.
enum class Direction { Receive, Send };

std::chrono::milliseconds socketTimeout(Socket socket, Direction direction)
{
    const CSocketOptions options(socket);
    return std::chrono::milliseconds(
        direction == Direction::Receive ? options.GetRecvTimeoutMs() : options.GetSendTimeoutMs());
}

// Waits until `socket` is ready for `direction`, at most until `deadline`;
// false once the deadline has passed.
bool awaitReady(Socket socket, Direction direction, Clock::time_point deadline)
{
    // A failed wait is left to the call, which reports it.
    return pollUntil(socket, direction == Direction::Receive ? POLLIN : POLLOUT, deadline) != 0;
}

// Repeats a call a signal interrupted. The system starts a socket's time-out
// again at every call, so a stream of signals would keep a silent peer
// waited for without end: the repeats go on only for what is left of the
// time-out the first call began, and then fail as that call would have.
template <typename Call> long repeatInterrupted(Socket socket, Direction direction, Call call)
{
    const Clock::time_point started = Clock::now();
    std::optional<std::chrono::milliseconds> timeout;
    long result;
    for (;;) {
        result = call();
        if (result >= 0 || errno != EINTR)
            break;
        if (!timeout)
            timeout = socketTimeout(socket, direction);
        // Without a time-out the call may wait as long as it takes.
        if (timeout->count() > 0 && !awaitReady(socket, direction, started + *timeout)) {
            errno = EAGAIN;
            break;
        }
    }
    if (result < 0)
        SetLastSocketErrorFromErrno();
    return result;
}

} // namespace socket_calls

long peekBytes(Socket socket, void* buffer, std::size_t length)
{
    return socket_calls::repeatInterrupted(
        socket, socket_calls::Direction::Receive, [&] { return recv(socket, buffer, length, MSG_PEEK); });
}

long peekBytesNow(Socket socket, void* buffer, std::size_t length)
{
    return socket_calls::repeatInterrupted(socket, socket_calls::Direction::Receive,
        [&] { return recv(socket, buffer, length, MSG_PEEK | MSG_DONTWAIT); });
}

bool bytesWaiting(Socket socket)
{
    // Polled first, so that the usual case, nothing there, leaves the
    // thread's last socket error alone.
    pollfd entry { socket, POLLIN, 0 };
    std::uint8_t byte = 0;
    return ::poll(&entry, 1, 0) > 0 && peekBytesNow(socket, &byte, 1) > 0;
}

long receiveBytes(Socket socket, void* buffer, std::size_t length)
{
    return socket_calls::repeatInterrupted(
        socket, socket_calls::Direction::Receive, [&] { return recv(socket, buffer, length, 0); });
}

long sendBytes(Socket socket, const void* buffer, std::size_t length)
{
    return socket_calls::repeatInterrupted(
        socket, socket_calls::Direction::Send, [&] { return send(socket, buffer, length, MSG_NOSIGNAL); });
}

bool lastCallWouldBlock()
{
    return GetLastSocketError() == WSAEWOULDBLOCK;
}

void sleepFor(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

} // namespace tw::net
