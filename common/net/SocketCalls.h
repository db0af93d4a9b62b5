#pragma once
// Thin wrappers of the socket calls the transport makes. Each returns the
// call's result, repeats a call interrupted by a signal (on a socket with a
// receive or send time-out, within what is left of it, then failing as a
// call that would block), and records a failure as the thread's last socket
// error (SocketError.h). Sends never raise SIGPIPE.

#include "common/net/SocketOptions.h"
#include "common/net/TransportPolicy.h"

#include <chrono>
#include <cstddef>

namespace tw::net {

long peekBytes(Socket socket, void* buffer, std::size_t length);
// Peeks at what has arrived without waiting for more: with nothing there it
// fails as a call that would block.
long peekBytesNow(Socket socket, void* buffer, std::size_t length);
// True when bytes have arrived that nothing has read yet (a peer that sent
// what no request asked for); never waits.
bool bytesWaiting(Socket socket);
long receiveBytes(Socket socket, void* buffer, std::size_t length);
long sendBytes(Socket socket, const void* buffer, std::size_t length);

// Console revision: repeats `call` every policy.retryStep while it fails
// because it would block, until policy.retryLimit has passed.
template <typename Call> long retryWhileWouldBlock(const TransportPolicy& policy, Call call);

// True when the thread's last socket error says the call would block.
bool lastCallWouldBlock();
void sleepFor(std::chrono::milliseconds time);

template <typename Call> long retryWhileWouldBlock(const TransportPolicy& policy, Call call)
{
    // The limit runs on the clock: a call that blocks for the socket's own
    // time-out before it would block uses the limit up too.
    const auto end = std::chrono::steady_clock::now() + policy.retryLimit;
    long result = call();
    while (result < 0 && lastCallWouldBlock() && std::chrono::steady_clock::now() < end) {
        sleepFor(policy.retryStep);
        result = call();
    }
    return result;
}

} // namespace tw::net
