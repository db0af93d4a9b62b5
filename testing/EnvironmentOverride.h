#pragma once
// Changes to the test's environment that are undone when the object goes
// away: each variable gets back the value it had before its first change
// here, or is removed again. Several overrides nest when they are destroyed
// in the reverse order of their creation.
//
// The environment belongs to the whole process: change it on the test's
// main thread before other threads or children start.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw::testsupport {

// The variable's value; nothing when it is not set.
std::optional<std::string> environmentValue(const std::string& name);

class EnvironmentOverride {
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);

    // The first value of each changed variable, in the order of change.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace tw::testsupport
