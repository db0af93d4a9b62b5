#include "agentmodule/src/registry/EnvironmentText.h"

#include "agentmodule/src/core/PathText.h"
#include "common/text/EnvironmentReferences.h"

#include <cstdlib>

namespace tw::quenra::registry {

std::string ExpandEnvironmentText(std::string_view text)
{
    return text::ExpandEnvironmentReferences(text, [](const std::string& name) -> std::optional<std::string> {
        // getenv would read a name with a NUL byte only up to the NUL.
        if (!IsPathText(name))
            return std::nullopt;
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace tw::quenra::registry
