#include "agentmodule/src/registry/EnvironmentText.h"

#include "common/text/EnvironmentReferences.h"

#include <cstdlib>

namespace tw::quenra::registry {

std::string ExpandEnvironmentText(std::string_view text)
{
    return text::ExpandEnvironmentReferences(text, [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace tw::quenra::registry
