// Authenticated request round trips against the real server program, with
// 1, 4, 16 and 64 clients: opcode 1 beside a plain loopback TCP echo of a
// small message, run in a process of its own as the server is, and opcode 11
// of a 64 KiB file beside its limit, the least work such a round trip can
// cost, measured in the same run. Opcode 11 with 16 clients also runs against
// a second server whose reply limits ("send_limit", "reply_memory") are off,
// to show what the limits cost. ServerFileUtilities::ReadAsciiFile by path of
// a file of one line (48 and 192 MiB) beside one pass of reads of the same
// file in 1 MiB blocks shows that reading a long line stays linear in its
// length: the ratio is the same at both sizes.

#include <benchmark/benchmark.h>

#include "authserver/ServerFileUtilities.h"
#include "authserver/tests/AuthTestClient.h"
#include "authserver/tests/ServerProcess.h"
#include "common/net/bench/LoopbackEcho.h"
#include "testing/BenchRatios.h"
#include "testing/Loopback.h"
#include "testing/TempFolder.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace tw::authserver::testing {
namespace {

const std::string kKey = "benchmark key";
constexpr std::size_t kFileBytes = 64 * 1024;

// A quiet server with a 64 KiB "System" file and the configuration lines.
// Its 64 clients log on from one address at once, more than the default
// number of connections an address may hold before logging on, so that
// limit is off. Started by main, whose thread outlives it, before any
// benchmark thread runs.
ServerProcess* startServer(std::vector<std::string> configLines)
{
    configLines.insert(configLines.begin(), { "console 0", "logfile 0", "unauthenticated_per_host 0" });
    auto* process = new ServerProcess(std::move(configLines));
    process->Run({ "-K0", kKey });
    std::string content;
    for (int line = 0; content.size() < kFileBytes; ++line)
        content += "line " + std::to_string(line) + std::string(56, 'x') + "\r\n";
    content.resize(kFileBytes);
    process->Folder().write("program/System/Bench.txt", content);
    if (!process->Start())
        std::abort();
    return process;
}

// The server with its reply limits at their defaults, for the whole run.
ServerProcess& server()
{
    static ServerProcess* instance = [] {
        ServerProcess* process = startServer({});
        std::atexit([] { delete instance; });
        return process;
    }();
    return *instance;
}

// The same server with its reply limits off.
ServerProcess& serverWithoutReplyLimits()
{
    static ServerProcess* instance = [] {
        ServerProcess* process = startServer({ "send_limit 0", "reply_memory 0" });
        std::atexit([] { delete instance; });
        return process;
    }();
    return *instance;
}

void runRequests(benchmark::State& state, std::uint32_t opcode, ServerProcess& target = server())
{
    AuthTestClient client(target.Port());
    if (!client.LogOn({ kKey }, "bench" + std::to_string(state.thread_index()))) {
        state.SkipWithError("log-on failed");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        net::CAuthSvrMessage& request = client.Request(opcode);
        if (opcode == net::authsvr::kRegGetInt) {
            request.Put(net::authsvr::setting::kEntry, "Entry");
            request.Put(net::authsvr::setting::kIntValue, 7);
        } else {
            request.Put(net::authsvr::file::kSystemArea, true);
            request.Put(net::authsvr::file::kFileName, "Bench.txt");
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
    runRequests(state, net::authsvr::kRegGetInt);
}

void BM_Opcode11ReadFile64KiB(benchmark::State& state)
{
    runRequests(state, net::authsvr::kReadFile);
}

void BM_Opcode11ReadFile64KiBWithoutReplyLimits(benchmark::State& state)
{
    runRequests(state, net::authsvr::kReadFile, serverWithoutReplyLimits());
}

// The echo in a process of its own, as the server runs in its own.
net::bench::EchoProcess& echo()
{
    static net::bench::EchoProcess* instance = [] {
        auto* process = new net::bench::EchoProcess();
        if (!process->isRunning())
            std::abort();
        std::atexit([] { delete instance; });
        return process;
    }();
    return *instance;
}

void BM_LoopbackEcho(benchmark::State& state)
{
    net::bench::RunLoopbackEcho(state, echo().Port());
}

// The Blowfish-CBC work of one end on a kept key schedule, as the message
// layer keeps it.
class Cipher {
public:
    Cipher()
    {
        const std::string key = "e3b0-c442-98fc-1c14-9afb-f4c8-996f-b924";
        BF_set_key(&m_key, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
    }
    void run(std::vector<unsigned char>& bytes, int direction)
    {
        unsigned char iv[8] = {};
        BF_cbc_encrypt(bytes.data(), bytes.data(), static_cast<long>(bytes.size()), &m_key, iv, direction);
    }

private:
    BF_KEY m_key {};
};

// The least an opcode-11 round trip of the 64 KiB file costs: a small
// request out, the file's bytes back over loopback TCP, the server end
// encrypting them and the client end decrypting them. No file is read and no
// fields are built, so the server can only come near this.
void BM_Opcode11Limit(benchmark::State& state)
{
    constexpr std::size_t kRequestBytes = 64;
    const testsupport::LoopbackConnection pair = testsupport::connectLoopbackPair();
    std::thread server([socket = pair.server.get()] {
        Cipher cipher;
        std::vector<unsigned char> request(kRequestBytes);
        std::vector<unsigned char> reply(kFileBytes, 'x');
        while (testsupport::receiveAll(socket, request.data(), request.size())) {
            cipher.run(reply, BF_ENCRYPT);
            if (!testsupport::sendAll(socket, reply.data(), reply.size()))
                break;
        }
    });
    Cipher cipher;
    std::vector<unsigned char> request(kRequestBytes, 'r');
    std::vector<unsigned char> reply(kFileBytes);
    for (auto _ : state) {
        if (!testsupport::sendAll(pair.client.get(), request.data(), request.size())
            || !testsupport::receiveAll(pair.client.get(), reply.data(), reply.size())) {
            state.SkipWithError("exchange failed");
            break;
        }
        cipher.run(reply, BF_DECRYPT);
    }
    ::shutdown(pair.client.get(), SHUT_WR);
    server.join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

// A folder holding "line.txt", one line of `bytes` bytes and no line end.
const testsupport::TempFolder& oneLineFile(std::size_t bytes)
{
    static testsupport::TempFolder folder;
    folder.write("line.txt", std::string(bytes, 'x'));
    return folder;
}

void BM_ReadAsciiFileOneLine(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const testsupport::TempFolder& folder = oneLineFile(bytes);
    const ServerFileUtilities files(folder.path().string() + "/");
    std::vector<std::string> lines;
    std::string error;
    for (auto _ : state) {
        if (!files.ReadAsciiFile("line.txt", lines, error) || lines.size() != 1 || lines.front().size() != bytes)
            state.SkipWithError("the line was not read");
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ReadFileOnce(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const testsupport::TempFolder& folder = oneLineFile(bytes);
    std::string block(1 << 20, '\0');
    for (auto _ : state) {
        const UniqueFd fd(::open(folder.file("line.txt").c_str(), O_RDONLY | O_CLOEXEC));
        std::size_t read = 0;
        for (ssize_t count; (count = ::read(fd.get(), block.data(), block.size())) > 0;)
            read += static_cast<std::size_t>(count);
        if (read != bytes)
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_Opcode1RoundTrip)->Threads(1)->Threads(4)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_LoopbackEcho)->Arg(64)->Threads(1)->Threads(4)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_Opcode11ReadFile64KiB)->Threads(1)->Threads(4)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_Opcode11ReadFile64KiBWithoutReplyLimits)->Threads(16)->UseRealTime();
BENCHMARK(BM_Opcode11Limit)->Threads(1)->Threads(4)->Threads(16)->Threads(64)->UseRealTime();
BENCHMARK(BM_ReadAsciiFileOneLine)->Arg(48 << 20)->Arg(192 << 20)->UseRealTime();
BENCHMARK(BM_ReadFileOnce)->Arg(48 << 20)->Arg(192 << 20)->UseRealTime();

} // namespace
} // namespace tw::authserver::testing

int main(int argc, char** argv)
{
    tw::authserver::testing::server();
    tw::authserver::testing::serverWithoutReplyLimits();
    tw::authserver::testing::echo();
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_Opcode1RoundTrip/real_time/threads:1", "BM_LoopbackEcho/64/real_time/threads:1", 2.0 },
        { "BM_Opcode1RoundTrip/real_time/threads:4", "BM_LoopbackEcho/64/real_time/threads:4", 0 },
        { "BM_Opcode1RoundTrip/real_time/threads:16", "BM_LoopbackEcho/64/real_time/threads:16", 2.0 },
        { "BM_Opcode1RoundTrip/real_time/threads:64", "BM_LoopbackEcho/64/real_time/threads:64", 0 },
        { "BM_Opcode11ReadFile64KiB/real_time/threads:1", "BM_Opcode11Limit/real_time/threads:1", 2.0 },
        { "BM_Opcode11ReadFile64KiB/real_time/threads:4", "BM_Opcode11Limit/real_time/threads:4", 0 },
        { "BM_Opcode11ReadFile64KiB/real_time/threads:16", "BM_Opcode11Limit/real_time/threads:16", 2.0 },
        { "BM_Opcode11ReadFile64KiB/real_time/threads:64", "BM_Opcode11Limit/real_time/threads:64", 0 },
        { "BM_Opcode11ReadFile64KiB/real_time/threads:16",
            "BM_Opcode11ReadFile64KiBWithoutReplyLimits/real_time/threads:16", 1.1 },
        { "BM_ReadAsciiFileOneLine/50331648/real_time", "BM_ReadFileOnce/50331648/real_time", 0 },
        { "BM_ReadAsciiFileOneLine/201326592/real_time", "BM_ReadFileOnce/201326592/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
