// Round trips to the real agent program over loopback: opcode 15 with a
// trivial script and with a reply of 50,000 lines, each on 1 and on 50
// connections at once, beside a plain TCP echo of similar sizes measured in
// the same run.

#include "AgentProcess.h"
#include "AgentTestClient.h"
#include "ScriptRequestsClient.h"

#include "AgentFields.h"
#include "AgentOpcodes.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tw::agent::testing {
namespace {

constexpr const char* kKey = "benchmark key";

// One agent for the whole run, in unix mode with a generous output bound;
// stopped when the program ends.
AgentProcess& Agent()
{
    static AgentProcess agent({ "output_limit 67108864" });
    static const bool started = agent.SetKey(0, kKey) && agent.Start();
    if (!started)
        std::abort();
    return agent;
}

void ScriptRoundTrips(benchmark::State& state, const std::vector<std::string>& script, std::size_t lines)
{
    AgentTestClient client(Agent().Port());
    if (!client.SecureLink({ kKey }).secured) {
        state.SkipWithError("handshake failed");
        return;
    }
    client.SetUnicode(true);
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, script, {}, false);
    client.SendOnly();
    std::size_t bytes = 0;
    for (auto _ : state) {
        PutResultsRequest(client, names);
        if (!client.Transact() || client.Message().GetStringArray(net::agent::kScriptOutput).size() != lines) {
            state.SkipWithError("no reply");
            break;
        }
        bytes += client.Message().GetSizes().afterInflating;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_TrivialScript(benchmark::State& state)
{
    ScriptRoundTrips(state, { "echo ok" }, 1);
}
BENCHMARK(BM_TrivialScript)->Threads(1)->Threads(50)->UseRealTime();

void BM_Reply50000Lines(benchmark::State& state)
{
    ScriptRoundTrips(state, { "seq -f 'line %06g of a long reply from the agent' 1 50000" }, 50000);
}
BENCHMARK(BM_Reply50000Lines)->Threads(1)->Threads(50)->UseRealTime()->Unit(benchmark::kMillisecond);

// A plain TCP echo on loopback: a thread per connection sends back what it reads.
class EchoServer {
public:
    EchoServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 128);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        std::thread([this] {
            for (int client; (client = ::accept(m_listen, nullptr, nullptr)) >= 0;) {
                std::thread([client] {
                    std::vector<char> buffer(1 << 16);
                    for (ssize_t got; (got = ::recv(client, buffer.data(), buffer.size(), 0)) > 0;)
                        ::send(client, buffer.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL);
                    ::close(client);
                }).detach();
            }
        }).detach();
    }
    std::uint16_t Port() const { return m_port; }

private:
    int m_listen = -1;
    std::uint16_t m_port = 0;
};

void BM_LoopbackEcho(benchmark::State& state)
{
    static EchoServer echo;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(echo.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    std::vector<char> out(size, 'x');
    std::vector<char> in(size);
    // A large echo is written beside the reader so that it does not fill both buffers.
    const bool large = size > (1 << 16);
    for (auto _ : state) {
        std::thread writer;
        if (large)
            writer = std::thread([&] { ::send(socket, out.data(), out.size(), MSG_NOSIGNAL); });
        else
            ::send(socket, out.data(), out.size(), MSG_NOSIGNAL);
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::recv(socket, in.data() + got, size - got, 0);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (writer.joinable())
            writer.join();
    }
    ::close(socket);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoopbackEcho)->Arg(64)->Arg(1 << 20)->Threads(1)->Threads(50)->UseRealTime();

} // namespace
} // namespace tw::agent::testing
