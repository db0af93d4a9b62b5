/*
 * Expands %NAME% references from left to right, copying the text between them. A value goes
 * straight to the output and is not searched again, so a "%" inside it starts no reference.
 */
#include "common/text/EnvironmentReferences.h"

namespace tw::text {

std::string ExpandEnvironmentReferences(std::string_view text, const EnvironmentLookup& lookup)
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
            // With no closing "%" left, the text from this one on is copied unchanged after the
            // loop.
            i = open;
            break;
        }
        const std::string name(text.substr(open + 1, close - open - 1));
        const std::optional<std::string> value = name.empty() ? std::nullopt : lookup(name);
        if (value) {
            out += *value;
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

} // namespace tw::text
