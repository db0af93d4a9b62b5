#include "common/net/bench/LoopbackEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace tw::net::bench {
namespace {

constexpr std::size_t kChunk = 1 << 16;

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

class EchoServer {
public:
    EchoServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, SOMAXCONN);
        std::thread([socket = m_socket] {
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
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

}  // namespace

void RunLoopbackEcho(benchmark::State& state)
{
    static EchoServer echo;
    const auto size = static_cast<std::size_t>(state.range(0));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(echo.Port());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        state.SkipWithError("connect failed");
        return;
    }
    const int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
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
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

}  // namespace tw::net::bench
