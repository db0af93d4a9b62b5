/*
 * Builds the child's variables from the test's own, dropping an inherited value when a setting has
 * the same name, so that the setting appended at the end is not doubled by it.
 */
#include "testing/ChildEnvironment.h"

#include <unistd.h>

#include <algorithm>

namespace tw::testsupport {

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isSetIn(const std::string& variable, const std::vector<std::string>& settings)
{
    // The name keeps its "=", so the setting "PATH=/bin" replaces "PATH=/usr/bin" but leaves
    // "PATHEXT=x" alone. Without a "=", npos + 1 wraps to 0 and the empty name matches any
    // setting.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    return std::any_of(
        settings.begin(), settings.end(), [&name](const std::string& setting) { return startsWith(setting, name); });
}

} // namespace

std::vector<std::string> childEnvironment(const std::vector<std::string>& settings)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!startsWith(variable, "TARNWELL_") && !startsWith(variable, "INVOCATION_ID=")
            && !startsWith(variable, "NOTIFY_SOCKET=") && !isSetIn(variable, settings))
            environment.push_back(variable);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

} // namespace tw::testsupport
