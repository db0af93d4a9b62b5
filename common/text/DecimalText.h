#pragma once
// Whole numbers read out of decimal texts. Pure and thread-safe.
//
// DecimalNumber reads as the run-time library's decimal conversion does, as
// numeric arguments and settings given as texts are read: leading blanks and
// a sign are allowed, the number ends at the first other character, no digits
// give 0, and a value beyond 32 bits is clamped to the nearest limit, where a
// cut to its low bits would name another number.
// DecimalBits reads the same way over -2^31 to 2^32 - 1 and gives the value's
// 32 bits, as a 32-bit value written signed or unsigned is read back whole.
// ParsePort takes only a text that is all decimal digits, from 1 to 65535.
// ParseWholeNumber takes only a text that is all decimal digits, up to
// 2^31 - 1: no blanks, sign, fraction or unit.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::text {

std::int32_t DecimalNumber(std::string_view text);
std::uint32_t DecimalBits(std::string_view text);
std::optional<std::uint16_t> ParsePort(std::string_view text);
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

} // namespace tw::text
