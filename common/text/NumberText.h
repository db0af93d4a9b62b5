#pragma once
// Numbers read out of display texts and written with thousands separators.
// Pure and thread-safe; independent of the process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::text {

// Keeps the digits, "." and "-" of the text, in order (at most 255 of them),
// and reads that as strtol does in base 10: optional sign, then digits up to
// the first other character; 0 when there are none. Values beyond 32 bits
// are clamped. "1,234 KB" gives 1234, "12.9" gives 12, "a-1b2" gives -12.
std::int32_t ParseInteger(std::string_view text);
// The same characters kept and read in 64 bits (values beyond are clamped);
// the UTF-16 form keeps the same characters and allocates nothing.
std::int64_t ParseInteger64(std::string_view text);
std::int64_t ParseInteger64(std::u16string_view text);

// Keeps the digits, ".", "+" and "-" (at most 255; exponent letters are not
// kept) and reads them as strtod does in the C locale; the value is rounded
// to single precision before it is returned. "1.5e3" gives 1.53f.
double ParseDouble(std::string_view text);

// The value in decimal; with four digits or more, groups of three separated
// by "," and the suffix appended ("1,234" + suffix); with fewer digits the
// digits alone.
std::string FormatNumber(std::uint64_t value, std::string_view suffix = {});

} // namespace tw::text
