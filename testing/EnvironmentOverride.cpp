/*
 * Saves a variable's old value before the first setenv or unsetenv on it, and the destructor puts
 * the saved values back.
 */
#include "testing/EnvironmentOverride.h"

#include <algorithm>
#include <cstdlib>

namespace tw::testsupport {

std::optional<std::string> environmentValue(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // A variable set to an empty string comes back as an empty string, not as nothing, so it is
    // later restored as empty and not removed.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

EnvironmentOverride::~EnvironmentOverride()
{
    for (auto entry = m_saved.rbegin(); entry != m_saved.rend(); ++entry) {
        if (entry->second)
            ::setenv(entry->first.c_str(), entry->second->c_str(), 1);
        else
            ::unsetenv(entry->first.c_str());
    }
}

void EnvironmentOverride::remember(const std::string& name)
{
    const bool known
        = std::any_of(m_saved.begin(), m_saved.end(), [&name](const auto& entry) { return entry.first == name; });
    // With A=1, setting A to 2 and then to 3 saves only the 1, which is what the destructor
    // restores.
    if (known)
        return;
    m_saved.emplace_back(name, environmentValue(name));
}

void EnvironmentOverride::set(const std::string& name, const std::string& value)
{
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvironmentOverride::unset(const std::string& name)
{
    remember(name);
    ::unsetenv(name.c_str());
}

} // namespace tw::testsupport
