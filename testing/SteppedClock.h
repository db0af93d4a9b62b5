#pragma once
// A wall clock a test steps in a program it starts, without touching the
// machine's: the program runs with the stepped-clock library preloaded
// (environment()), and Step moves its CLOCK_REALTIME, time() and
// gettimeofday() by whole seconds while it runs. Monotonic clocks stay.

#include <chrono>
#include <string>
#include <vector>

namespace tw::testsupport {

class SteppedClock {
public:
    // The step is kept in `stepFile`, which the object writes (0 at first).
    explicit SteppedClock(std::string stepFile);

    // "NAME=value" entries that give a child program this clock.
    std::vector<std::string> environment() const;
    // Sets the clock `step` away from the machine's (negative: set back).
    void Step(std::chrono::seconds step) const;

private:
    std::string m_stepFile;
};

} // namespace tw::testsupport
