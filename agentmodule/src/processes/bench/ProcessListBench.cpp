// GetProcesses over 2,000 extra processes beside a plain /proc scan that
// reads the same files (stat, status, the program link) of every process.
// The processes are children of this program that wait in pause() and die
// with it.

#include "agentmodule/src/processes/ProcessList.h"

#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "testing/BenchRatios.h"

namespace process_list_bench {

constexpr int kChildren = 2000;

// A file that cannot be opened gives an empty text, so a process ending during the scan does not
// stop it.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_GetProcesses(benchmark::State& state)
{
    std::size_t listed = 0;
    for (auto _ : state) {
        tw::quenra::StringSink output;
        listed = tw::quenra::processes::GetProcesses(output).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["processes"] = static_cast<double>(listed);
}
// UseRealTime adds "/real_time" to the reported name, and the ratio table in main refers to it in
// that form.
BENCHMARK(BM_GetProcesses)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainProcScan(benchmark::State& state)
{
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // The link error is ignored, so processes without a readable link are counted here but
            // not by GetProcesses; the two "processes" counters can differ.
            std::error_code error;
            const auto program = std::filesystem::read_symlink(entry.path() / "exe", error);
            const std::string stat = readFile(entry.path() / "stat");
            const std::string status = readFile(entry.path() / "status");
            benchmark::DoNotOptimize(program);
            benchmark::DoNotOptimize(stat.size() + status.size());
            ++listed;
        }
    }
    state.counters["processes"] = static_cast<double>(listed);
}
BENCHMARK(BM_PlainProcScan)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace process_list_bench

int main(int argc, char** argv)
{
    std::vector<pid_t> children;
    for (int index = 0; index < process_list_bench::kChildren; ++index) {
        const pid_t child = fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::pause();
            // Keeps a child that returns from pause() from running on into the loop and forking
            // children of its own.
            _exit(0);
        }
        // A failed fork gives -1, which must not be kept: the kill below would then signal every
        // process the caller may signal.
        if (child > 0)
            children.push_back(child);
    }
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_GetProcesses/real_time", "BM_PlainProcScan/real_time", 0 },
    };
    // The exit code is held back until the children are gone.
    const int code = tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
    // All children are killed before the first wait, so they end side by side; waitpid then
    // collects them and leaves no zombies.
    for (const pid_t child : children)
        ::kill(child, SIGKILL);
    for (const pid_t child : children)
        ::waitpid(child, nullptr, 0);
    return code;
}
