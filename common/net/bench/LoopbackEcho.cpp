/*
 * Measures round trips over loopback TCP against an echo that runs as a child process. The
 * EchoProcess constructor starts that program and keeps the port it got, 0 standing for a failed
 * start. RunLoopbackEcho opens one connection to a given port, keeps it for the whole run and
 * times one exchange per iteration. An exchange succeeds only once the full reply has arrived, so
 * round trips on a connection do not overlap.
 */
#include "common/net/bench/LoopbackEcho.h"

#include "common/net/bench/EchoService.h"
#include "testing/Loopback.h"
#include "testing/OwnPortStart.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::net::bench {
namespace {

// Sends `size` bytes and reads their echo in one thread: a body larger than
// the socket buffers is sent as far as the socket takes it while the echo is
// read, so that neither side waits for the other.
bool exchange(int fd, const char* message, char* reply, std::size_t size)
{
    if (size <= kEchoChunk) {
        // Fits the socket buffers: one blocking send, then the reads.
        if (::send(fd, message, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size))
            return false;
        // TCP keeps no message boundaries, so the echo may arrive in several pieces.
        for (std::size_t done = 0; done < size;) {
            const ssize_t count = ::recv(fd, reply + done, size - done, 0);
            if (count <= 0)
                return false;
            done += static_cast<std::size_t>(count);
        }
        return true;
    }
    std::size_t sent = 0;
    std::size_t received = 0;
    while (received < size) {
        // POLLOUT is asked for only while bytes remain to be sent; afterwards a writable socket
        // would wake poll at once and the loop would spin.
        pollfd entry { fd, static_cast<short>(POLLIN | (sent < size ? POLLOUT : 0)), 0 };
        if (::poll(&entry, 1, -1) <= 0)
            return false;
        if ((entry.revents & POLLOUT) && sent < size) {
            // Without MSG_DONTWAIT this send could block until the echo is read, which only this
            // thread does.
            const ssize_t count = ::send(fd, message + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count < 0 && errno != EAGAIN)
                return false;
            sent += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        // A hang-up or error also goes to recv, which then returns the remaining bytes or the
        // failure.
        if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t count = ::recv(fd, reply + received, size - received, MSG_DONTWAIT);
            if (count == 0 || (count < 0 && errno != EAGAIN))
                return false;
            received += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
    }
    return true;
}

} // namespace

EchoProcess::EchoProcess()
{
    std::uint16_t port = testsupport::freeLoopbackPort();
    // Captures the port by reference, so a call after freshPort builds the arguments with the new
    // number.
    const auto spec = [&port] {
        testsupport::ChildSpec spec;
        spec.arguments = { TW_LOOPBACK_ECHO_PROGRAM, std::to_string(port) };
        return spec;
    };
    const auto freshPort = [&port] { return port = testsupport::freeLoopbackPort(); };
    m_port = testsupport::startOnOwnPort(m_process, port, spec, freshPort);
}

void RunLoopbackEcho(benchmark::State& state, std::uint16_t port)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const UniqueFd connection = testsupport::connectLoopback(port);
    if (!connection.isValid()) {
        state.SkipWithError("connect failed");
        return;
    }
    const int fd = connection.get();
    const std::vector<char> message(size, 'e');
    std::vector<char> reply(size);
    for (auto _ : state) {
        if (!exchange(fd, message.data(), reply.data(), size)) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Counts one direction only: 100 round trips of 1024 bytes are reported as 102400 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

} // namespace tw::net::bench
