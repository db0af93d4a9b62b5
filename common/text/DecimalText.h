#pragma once
// Whole numbers read out of decimal texts. Pure and thread-safe.
//
// DecimalNumber reads as the run-time library's decimal conversion does, as
// numeric arguments and settings given as texts are read: leading blanks and
// a sign are allowed, the number ends at the first other character, no digits
// give 0, and a value beyond 32 bits is clamped to the nearest limit, where a
// cut to its low bits would name another number.
// ParsePort takes only a text that is all decimal digits, from 1 to 65535.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::text {

std::int32_t DecimalNumber(std::string_view text);
std::optional<std::uint16_t> ParsePort(std::string_view text);

} // namespace tw::text
