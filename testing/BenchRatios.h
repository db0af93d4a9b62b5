#pragma once
// The main of a benchmark program that compares its cases with baselines
// doing the same work.
//
// RunBenchmarksWithRatios runs the program's benchmarks as Google Benchmark's
// own main does, with three repetitions in random order unless the command
// line says otherwise, then prints one line per ratio: the median real time per iteration
// of a case over that of its baseline, and the goal it is held to. The
// header above the runs names the build type the program was compiled in.

#include <span>
#include <string_view>

namespace tw::testsupport {

struct BenchRatio {
    std::string_view name; // the run's name as reported, e.g. "BM_Encode/1024"
    std::string_view baseline;
    double goal; // the ratio must not exceed this; 0 when there is none
    // Printed under the ratio's line where the baseline does less work than
    // the case, e.g. "upper bound: the baseline builds no records".
    std::string_view note = {};
};

// Adds the build type ("RelWithDebInfo", "Debug", ...) to the context
// Google Benchmark prints above the runs. Call after benchmark::Initialize.
void AddBuildTypeContext();

// The process exit code: 0, or 1 for unrecognised arguments.
int RunBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios);

} // namespace tw::testsupport
