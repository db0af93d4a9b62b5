#pragma once
// The main of a benchmark program whose cases draw widgets: the benchmarks
// run as RunBenchmarksWithRatios runs them (BenchRatios.h), on the offscreen
// platform under a QApplication.

#include "testing/BenchRatios.h"

namespace tw::testsupport {

int RunGuiBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios);

} // namespace tw::testsupport
