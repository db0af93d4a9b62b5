// The main of benchmark programs without ratios: Google Benchmark's own main,
// with the build type in the header above the runs.

#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tw::testsupport::AddBuildTypeContext();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
