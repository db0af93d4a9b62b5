// Authenticated request round trips per second against the real server
// program (opcode 1, and opcode 11 of a 64 KiB file), with 1 and 16 clients,
// beside a plain loopback TCP echo of the same sizes measured in the same run.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "AuthTestClient.h"
#include "ServerProcess.h"

namespace tw::authserver::testing {
namespace {

const std::string kKey = "benchmark key";
constexpr std::size_t kFileBytes = 64 * 1024;

// One quiet server for the whole run, with a 64 KiB "System" file.
ServerProcess& server()
{
    static ServerProcess* instance = [] {
        auto* process = new ServerProcess({ "console 0", "logfile 0" });
        process->Run({ "-K0", kKey });
        std::string content;
        for (int line = 0; content.size() < kFileBytes; ++line)
            content += "line " + std::to_string(line) + std::string(56, 'x') + "\r\n";
        content.resize(kFileBytes);
        process->Folder().write("program/System/Bench.txt", content);
        if (!process->Start())
            std::abort();
        std::atexit([] { delete instance; });
        return process;
    }();
    return *instance;
}

void runRequests(benchmark::State& state, std::uint32_t opcode)
{
    AuthTestClient client(server().Port());
    if (!client.LogOn({ kKey }, "bench" + std::to_string(state.thread_index()))) {
        state.SkipWithError("log-on failed");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        net::CAuthSvrMessage& request = client.Request(opcode);
        if (opcode == 1) {
            request.PutString(3, "Entry");
            request.PutUInt(0, 7);
        } else {
            request.PutBool(0, true);
            request.PutString(4, "Bench.txt");
        }
        if (!client.Transact()) {
            state.SkipWithError("request failed");
            break;
        }
        bytes += client.Message().GetImage().size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Opcode1RoundTrip(benchmark::State& state)
{
    runRequests(state, 1);
}

void BM_Opcode11ReadFile64KiB(benchmark::State& state)
{
    runRequests(state, 11);
}

// A plain TCP echo on loopback: a thread per connection sends back what it reads.
class EchoServer {
public:
    EchoServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, SOMAXCONN);
        std::thread([this] {
            for (;;) {
                const int peer = ::accept(m_socket, nullptr, nullptr);
                if (peer < 0)
                    return;
                std::thread([peer] {
                    char buffer[65536];
                    for (;;) {
                        const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
                        if (count <= 0 || ::send(peer, buffer, static_cast<std::size_t>(count), MSG_NOSIGNAL) != count)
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

void BM_LoopbackEcho(benchmark::State& state)
{
    static EchoServer echo;
    const auto size = static_cast<std::size_t>(state.range(0));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(echo.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    const int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    std::vector<char> message(size, 'e');
    std::vector<char> reply(size);
    for (auto _ : state) {
        ::send(fd, message.data(), size, MSG_NOSIGNAL);
        for (std::size_t done = 0; done < size;) {
            const ssize_t count = ::recv(fd, reply.data() + done, size - done, 0);
            if (count <= 0) {
                state.SkipWithError("echo failed");
                break;
            }
            done += static_cast<std::size_t>(count);
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

BENCHMARK(BM_Opcode1RoundTrip)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_Opcode11ReadFile64KiB)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_LoopbackEcho)->Arg(64)->Arg(64 * 1024)->Threads(1)->Threads(16)->UseRealTime();

} // namespace
} // namespace tw::authserver::testing
