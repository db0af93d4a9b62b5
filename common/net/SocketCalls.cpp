#include "common/net/SocketCalls.h"

#include "common/net/SocketError.h"

#include <sys/socket.h>

#include <cerrno>
#include <thread>

namespace tw::net {
namespace {

template <typename Call> long repeatInterrupted(Call call)
{
    long result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        SetLastSocketErrorFromErrno();
    return result;
}

} // namespace

long peekBytes(Socket socket, void* buffer, std::size_t length)
{
    return repeatInterrupted([&] { return recv(socket, buffer, length, MSG_PEEK); });
}

long peekBytesNow(Socket socket, void* buffer, std::size_t length)
{
    return repeatInterrupted([&] { return recv(socket, buffer, length, MSG_PEEK | MSG_DONTWAIT); });
}

long receiveBytes(Socket socket, void* buffer, std::size_t length)
{
    return repeatInterrupted([&] { return recv(socket, buffer, length, 0); });
}

long sendBytes(Socket socket, const void* buffer, std::size_t length)
{
    return repeatInterrupted([&] { return send(socket, buffer, length, MSG_NOSIGNAL); });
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
