#include "agentmodule/src/registry/EnvironmentText.h"

#include <cstdlib>

namespace tw::quenra::registry {

std::string ExpandEnvironmentText(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('%', i);
        if (open == std::string_view::npos)
            break;
        out.append(text, i, open - i);
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            i = open;
            break;
        }
        const std::string name(text.substr(open + 1, close - open - 1));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            i = close + 1;
        } else {
            // The closing "%" may open the next reference.
            out.append(text, open, close - open);
            i = close;
        }
    }
    out.append(text.substr(i));
    return out;
}

} // namespace tw::quenra::registry
