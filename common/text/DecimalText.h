#pragma once
// The run-time library's decimal conversion, as the module reads numeric
// arguments given as texts: leading blanks and a sign are allowed, the
// number ends at the first other character, no digits give 0, and a value
// beyond 32 bits is clamped to the nearest limit. Pure and thread-safe.

#include <cstdint>
#include <string_view>

namespace tw::quenra {

std::int32_t DecimalNumber(std::string_view text);

} // namespace tw::quenra
