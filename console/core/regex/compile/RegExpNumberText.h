#pragma once
// Numbers written in patterns (repeat counts, numeric group names,
// recursion targets): optional white space, 1 to 6 decimal digits (further
// digits are skipped), optional white space.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::rex {

// Reads a number at `pos` and moves `pos` past it. Nothing when no digit stands there (`pos` is then unchanged).
std::optional<std::int32_t> ReadNumber(std::u16string_view text, std::size_t& pos);

// The number when `text` is exactly one number, else nothing.
std::optional<std::int32_t> WholeNumber(std::u16string_view text);

} // namespace tw::rex
