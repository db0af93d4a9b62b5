#include "common/net/bench/LoopbackEcho.h"

#include "testing/Loopback.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace tw::net::bench {
namespace {

constexpr std::size_t kChunk = 1 << 16;

class EchoServer {
public:
    EchoServer()
    {
        testsupport::ListeningSocket listener = testsupport::listenLoopback(SOMAXCONN);
        m_port = listener.port;
        // The server lives as long as the benchmark program; so does its socket.
        std::thread([socket = listener.socket.release()] {
            for (int peer; (peer = ::accept(socket, nullptr, nullptr)) >= 0;) {
                std::thread([peer] {
                    std::vector<char> buffer(kChunk);
                    for (ssize_t got; (got = ::recv(peer, buffer.data(), buffer.size(), 0)) > 0;) {
                        if (::send(peer, buffer.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL) != got)
                            break;
                    }
                    ::close(peer);
                }).detach();
            }
        }).detach();
    }
    std::uint16_t Port() const { return m_port; }

private:
    std::uint16_t m_port = 0;
};

} // namespace

void RunLoopbackEcho(benchmark::State& state)
{
    static EchoServer echo;
    const auto size = static_cast<std::size_t>(state.range(0));
    const UniqueFd connection = testsupport::connectLoopback(echo.Port());
    if (!connection.isValid()) {
        state.SkipWithError("connect failed");
        return;
    }
    const int fd = connection.get();
    const std::vector<char> message(size, 'e');
    std::vector<char> reply(size);
    const bool large = size > kChunk;
    for (auto _ : state) {
        std::thread writer;
        if (large)
            writer = std::thread([&] { ::send(fd, message.data(), size, MSG_NOSIGNAL); });
        else
            ::send(fd, message.data(), size, MSG_NOSIGNAL);
        bool failed = false;
        for (std::size_t done = 0; done < size;) {
            const ssize_t count = ::recv(fd, reply.data() + done, size - done, 0);
            if (count <= 0) {
                failed = true;
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        if (writer.joinable())
            writer.join();
        if (failed) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

} // namespace tw::net::bench
