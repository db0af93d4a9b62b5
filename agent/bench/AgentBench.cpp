// Round trips to the real agent program over loopback: opcode 15 with a
// trivial script and with a reply of 50,000 lines, each on 1 and on 50
// connections at once, beside a plain TCP echo of similar sizes measured in
// the same run; and the whole cost of a script run that does nothing
// (`exit 0`), request to reply, beside starting and waiting for the same
// shell with posix_spawn; and a run that leaves a process behind beside the
// same run without it.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/bench/LoopbackEcho.h"

#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace tw::agent::testing {
namespace {

constexpr const char* kKey = "benchmark key";

// One agent for the whole run, in unix mode with a generous output bound;
// started by main, whose thread outlives it (a child started from a
// benchmark thread would end with that thread), and stopped when the program
// ends.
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
        if (!client.Transact() || client.Message().Get(net::agent::kScriptOutput).size() != lines) {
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

void BM_ExitScript(benchmark::State& state)
{
    ScriptRoundTrips(state, { "exit 0" }, 0);
}
BENCHMARK(BM_ExitScript)->UseRealTime();

// A run that leaves a process behind, which its reply waits for the end of,
// beside the same run without it.
void BM_LeftProcessEnded(benchmark::State& state)
{
    ScriptRoundTrips(state, { "sleep 100 > /dev/null 2>&1 &", "sleep 0.05" }, 0);
}
BENCHMARK(BM_LeftProcessEnded)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SleepScript(benchmark::State& state)
{
    ScriptRoundTrips(state, { "sleep 0.05" }, 0);
}
BENCHMARK(BM_SleepScript)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SpawnShell(benchmark::State& state)
{
    char* argv[] = { const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 0"), nullptr };
    for (auto _ : state) {
        pid_t shell = -1;
        int status = -1;
        if (::posix_spawn(&shell, "/bin/sh", nullptr, nullptr, argv, environ) != 0
            || ::waitpid(shell, &status, 0) != shell || status != 0) {
            state.SkipWithError("the shell did not run");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnShell)->UseRealTime();

// The echo in a process of its own, as the agent runs in its own.
net::bench::EchoProcess& Echo()
{
    static net::bench::EchoProcess echo;
    if (!echo.isRunning())
        std::abort();
    return echo;
}

void BM_LoopbackEcho(benchmark::State& state)
{
    net::bench::RunLoopbackEcho(state, Echo().Port());
}
BENCHMARK(BM_LoopbackEcho)->Arg(64)->Arg(1 << 20)->Threads(1)->Threads(50)->UseRealTime();

} // namespace
} // namespace tw::agent::testing

int main(int argc, char** argv)
{
    tw::agent::testing::Agent();
    tw::agent::testing::Echo();
    // The agent's round trips over the plain echo of a similar size on as many
    // threads, a whole run of `exit 0` over the shell started by hand, and
    // the end of a process a run left over the run without it.
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_ExitScript/real_time", "BM_SpawnShell/real_time", 1.5 },
        { "BM_LeftProcessEnded/real_time", "BM_SleepScript/real_time", 0 },
        { "BM_TrivialScript/real_time/threads:1", "BM_LoopbackEcho/64/real_time/threads:1", 0 },
        { "BM_TrivialScript/real_time/threads:50", "BM_LoopbackEcho/64/real_time/threads:50", 0 },
        { "BM_Reply50000Lines/real_time/threads:1", "BM_LoopbackEcho/1048576/real_time/threads:1", 0 },
        { "BM_Reply50000Lines/real_time/threads:50", "BM_LoopbackEcho/1048576/real_time/threads:50", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
