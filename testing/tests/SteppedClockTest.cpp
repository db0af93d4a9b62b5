/*
 * Checks that a SteppedClock moves the wall clock a child process sees and leaves its monotonic
 * clock alone. A clock cannot be read from outside the child, so each reading starts a new perl
 * with the clock's environment and parses what it printed. All later readings are compared with
 * the first one, taken before any step.
 */
#include "testing/SteppedClock.h"

#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace tw::testsupport {
namespace stepped_clock_test {

// What a perl run under `clock` reads from time(), gettimeofday() (through
// Time::HiRes) and CLOCK_MONOTONIC, in whole seconds.
struct Readings {
    long long time = 0;
    long long timeOfDay = 0;
    long long monotonic = 0;
};

Readings readClocks(const TempFolder& folder, const SteppedClock& clock)
{
    ChildSpec spec;
    spec.arguments = { "/usr/bin/perl", "-MTime::HiRes=gettimeofday,clock_gettime,CLOCK_MONOTONIC", "-e",
        "printf qq(%d %d %d\\n), time, scalar((gettimeofday)[0]), clock_gettime(CLOCK_MONOTONIC)" };
    // Perl leaves its interpreter's memory to the exit, which a sanitizer
    // runtime preloaded with the clock would report.
    std::vector<std::string> settings = clock.environment();
    settings.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    spec.environment = childEnvironment(settings);
    spec.outputFile = folder.file("readings.txt");
    // Removes the last run's output, so that a run that writes nothing is not mistaken for it.
    std::filesystem::remove(spec.outputFile);
    // Not an ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(runToEnd(spec), 0);
    Readings readings;
    std::istringstream(folder.read("readings.txt")) >> readings.time >> readings.timeOfDay >> readings.monotonic;
    return readings;
}

TEST(SteppedClockTest, StepsTheWallClockOfTheChildAndLeavesTheMonotonicClock)
{
    const TempFolder folder;
    const SteppedClock clock(folder.file("step"));
    const Readings before = readClocks(folder, clock);
    EXPECT_LE(std::abs(before.time - std::time(nullptr)), 5);

    clock.Step(std::chrono::hours(-1));
    const Readings back = readClocks(folder, clock);
    // The 5 seconds allow for the time between the two perl runs and for the fractions that %d
    // cuts off.
    EXPECT_NEAR(double(back.time - before.time), -3600.0, 5.0);
    EXPECT_NEAR(double(back.timeOfDay - before.timeOfDay), -3600.0, 5.0);
    EXPECT_NEAR(double(back.monotonic - before.monotonic), 0.0, 5.0);

    // A step counts from the real time and not from the step before: 2 hours after -1 hour gives
    // 7200 seconds against the first reading, where adding them up would give 3600.
    clock.Step(std::chrono::hours(2));
    const Readings forward = readClocks(folder, clock);
    EXPECT_NEAR(double(forward.time - before.time), 7200.0, 5.0);
    EXPECT_NEAR(double(forward.timeOfDay - before.timeOfDay), 7200.0, 5.0);
}

} // namespace stepped_clock_test
} // namespace tw::testsupport
