/*
 * Runs the registered benchmarks, with defaults for options the caller left out, and prints how
 * the time of a case compares with its baseline's. The reporter passes runs on to the console
 * output and keeps their times in seconds by run name; once the runs are over, the ratio table
 * looks up both names there. A missed goal is printed but leaves the exit code at 0.
 */
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tw::testsupport {
namespace {

// Shows every run as the console reporter does and keeps the real time per
// iteration of each run, by name.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // run_name leaves out the aggregate's suffix, so the samples of a case and its median
            // share one key.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration)
                m_samples[name].push_back(inSeconds(run.GetAdjustedRealTime(), run.time_unit));
            else if (run.aggregate_name == "median")
                m_medians[name] = inSeconds(run.GetAdjustedRealTime(), run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median real time per iteration of a run, or a negative value when it did not run.
    double median(const std::string& name) const
    {
        // The library's own median comes first; without one, as after a single repetition, the
        // samples decide.
        if (auto found = m_medians.find(name); found != m_medians.end())
            return found->second;
        auto found = m_samples.find(name);
        if (found == m_samples.end() || found->second.empty())
            return -1;
        // Sorted as a copy, since the method is const. An even count takes the upper middle: of 4
        // samples, index 2, the third smallest.
        std::vector<double> samples = found->second;
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }

private:
    static double inSeconds(double value, benchmark::TimeUnit unit)
    {
        // The multiplier is the number of units in a second, 1000 for milliseconds, so 5 ms
        // becomes 0.005. Cases reported in different units can then be divided by each other.
        return value / benchmark::GetTimeUnitMultiplier(unit);
    }

    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, double> m_medians;
};

bool hasOption(int argc, char** argv, const char* option)
{
    // Compares only the beginning, so "--benchmark_repetitions=10" is found by its name. The
    // search starts after the program's name, which needs argc to be at least 1.
    return std::any_of(
        argv + 1, argv + argc, [&](const char* arg) { return std::strncmp(arg, option, std::strlen(option)) == 0; });
}

} // namespace

void AddBuildTypeContext()
{
    constexpr std::string_view buildType = TW_BUILD_TYPE;
    benchmark::AddCustomContext("build type", buildType.empty() ? "none" : std::string(buildType));
}

int RunBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios)
{
    // Initialize takes the options it knows out of the array, so it gets a copy. The copy holds
    // pointers into the strings below, which must outlive the call.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    // With aggregates only, the reporter gets no single runs of a repeated case, and the ratio
    // rests on the median aggregate.
    if (!hasOption(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    // Repetitions of all cases in random order: a change in the machine's
    // load then falls on a case and its baseline alike.
    if (!hasOption(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    AddBuildTypeContext();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::ostream& out = reporter.GetOutputStream();
    out << "\nRatios: median real time per iteration over the baseline's\n";
    for (const BenchRatio& ratio : ratios) {
        const double time = reporter.median(std::string(ratio.name));
        const double baseline = reporter.median(std::string(ratio.baseline));
        if (time < 0 || baseline <= 0)
            continue; // filtered out or failed
        const double value = time / baseline;
        char line[256];
        // snprintf returns the length the whole text needs, so 256 or more means the line was cut,
        // and the goal is then left off.
        int used = std::snprintf(line, sizeof line, "  %-40s / %-40s %7.2f", std::string(ratio.name).c_str(),
            std::string(ratio.baseline).c_str(), value);
        if (ratio.goal > 0 && used > 0 && static_cast<std::size_t>(used) < sizeof line)
            std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), "  goal <= %.2f %s", ratio.goal,
                value <= ratio.goal ? "met" : "MISSED");
        out << line << '\n';
        if (!ratio.note.empty())
            out << "    " << ratio.note << '\n';
    }
    out.flush();
    return 0;
}

} // namespace tw::testsupport
