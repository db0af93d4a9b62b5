// Authenticated request round trips per second against the real server
// program (opcode 1, and opcode 11 of a 64 KiB file), with 1 and 16 clients,
// beside a plain loopback TCP echo of the same sizes measured in the same run.

#include <benchmark/benchmark.h>

#include "authserver/tests/AuthTestClient.h"
#include "authserver/tests/ServerProcess.h"
#include "common/net/bench/LoopbackEcho.h"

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

void BM_LoopbackEcho(benchmark::State& state)
{
    net::bench::RunLoopbackEcho(state);
}

BENCHMARK(BM_Opcode1RoundTrip)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_Opcode11ReadFile64KiB)->Threads(1)->Threads(16)->UseRealTime();
BENCHMARK(BM_LoopbackEcho)->Arg(64)->Arg(64 * 1024)->Threads(1)->Threads(16)->UseRealTime();

} // namespace
} // namespace tw::authserver::testing
