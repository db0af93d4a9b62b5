/*
 * Keeps a clock step in a file and hands a child program the variables that make it read that
 * file.
 */
#include "testing/SteppedClock.h"

#include "testing/SanitizerRuntime.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tw::testsupport {

SteppedClock::SteppedClock(std::string stepFile)
    : m_stepFile(std::move(stepFile))
{
    Step(std::chrono::seconds(0));
}

std::vector<std::string> SteppedClock::environment() const
{
    return { "LD_PRELOAD=" + sanitizerRuntimePreload() + TW_STEPPED_CLOCK_LIBRARY,
        "TW_STEPPED_CLOCK_FILE=" + m_stepFile };
}

// Each step counts from the machine's clock, not from the last step: 60 twice leaves the program
// 60 seconds ahead, not 120.
void SteppedClock::Step(std::chrono::seconds step) const
{
    // Written beside and renamed over, so the program never reads half a number.
    const std::string written = m_stepFile + ".new";
    {
        std::ofstream file(written, std::ios::trunc);
        file << step.count() << '\n';
        // Flushed before the rename, so a failed write throws and the old step stays.
        if (!file.flush())
            throw std::runtime_error("cannot write the clock step to " + written);
    }
    if (std::rename(written.c_str(), m_stepFile.c_str()) != 0)
        throw std::runtime_error("cannot replace the clock step file " + m_stepFile);
}

} // namespace tw::testsupport
