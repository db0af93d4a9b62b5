/*
 * Sets up an offscreen widget application around the benchmark run.
 */
#include "testing/GuiBenchRatios.h"

#include <QApplication>

namespace tw::testsupport {

int RunGuiBenchmarksWithRatios(int argc, char** argv, std::span<const BenchRatio> ratios)
{
    // Must come before the QApplication, which chooses its platform while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, ratios);
}

} // namespace tw::testsupport
