/*
 * Tests a service type against a table of bits and joins the matching names in table order, not by
 * bit value.
 */
#include "agentmodule/src/registry/ServiceTypeText.h"

#include <string_view>

namespace tw::quenra::registry {

std::string ServiceTypeText(std::uint32_t type)
{
    struct Bit {
        std::uint32_t bit;
        std::string_view name;
    };
    static constexpr Bit kBits[] = {
        { 0x10, "Own process" },
        { 0x20, "Shared process" },
        { 0x1, "Kernel driver" },
        { 0x2, "File system driver" },
        { 0x100, "Interactive" },
    };
    std::string text;
    for (const Bit& entry : kBits) {
        if ((type & entry.bit) == 0)
            continue;
        // The separator precedes each name but the first: 0x110 gives "Own process, Interactive".
        if (!text.empty())
            text += ", ";
        text += entry.name;
    }
    return text;
}

} // namespace tw::quenra::registry
