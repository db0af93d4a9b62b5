#pragma once
// The keyed steps of the post-logon start-up as the splash shows them: the
// start-up names a step by its key, the splash moves its bar to the step's
// position (of kSplashStepCount) and shows the step's text. The rows are in
// the order the start-up runs them, so the positions rise through the table.

#include <array>
#include <cstddef>
#include <optional>

namespace tw::shell {

struct SplashStep {
    int key;
    int position;
    const char* text;
};

// The splash's number of steps: the upper end of its bar.
inline constexpr int kSplashStepCount = 30;

inline constexpr std::array<SplashStep, 19> kSplashSteps { {
    { 0, 11, "Building Menu" },
    { 1, 12, "Disabling Screen Saver" },
    { 7, 13, "Product Title" },
    { 11, 14, "Current users" },
    { 3, 16, "Preparing ODBC Archive Database" },
    { 4, 17, "Preparing ODBC Playback Database" },
    { 5, 18, "Preparing ODBC Security Database" },
    { 14, 19, "Loading Definitions" },
    { 15, 20, "Loading Definitions" },
    { 16, 21, "Event Sources" },
    { 9, 22, "Display Cycler" },
    { 10, 23, "Message Marquee" },
    { 17, 24, "Web Publishing" },
    { 20, 25, "Application Modules" },
    { 21, 26, "Loading Fonts" },
    { 22, 27, "Checking Account Security" },
    { 23, 28, "Check Agent Definitions" },
    { 18, 29, "Restoring Toolbars" },
    { 25, 30, "Ready" },
} };

// The step of that key; none for a key not in the table.
constexpr std::optional<SplashStep> FindSplashStep(int key)
{
    for (const SplashStep& step : kSplashSteps) {
        if (step.key == key)
            return step;
    }
    return std::nullopt;
}

} // namespace tw::shell
