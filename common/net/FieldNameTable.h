#pragma once
// CFieldNameTable: the display names of the agent message kind's fields, for
// dumps and diagnostics. Immutable and thread-safe.

#include <cstdint>
#include <string_view>

namespace tw::net {

class CFieldNameTable {
public:
    static constexpr std::string_view kUnknown = "<unknown>";

    // The name of a field, "<unknown>" for a field without one.
    static std::string_view GetName(std::uint32_t type, std::uint32_t index);
    // The same by key (type << 16 | index).
    static std::string_view GetNameByKey(std::uint32_t key);
};

} // namespace tw::net
