#pragma once
// Compile flags of the regular-expression engine. Bits may be combined.

#include <cstdint>

namespace tw {

inline constexpr std::uint32_t REX_DOTALL = 1; // "." also matches a line feed; inline letter s
inline constexpr std::uint32_t REX_MULTILINE = 2; // "^" and "$" match at line starts and ends; inline letter m
inline constexpr std::uint32_t REX_SEARCHSTART = 4; // "\G" is honoured (otherwise it matches everywhere); inline g
inline constexpr std::uint32_t REX_NOCASE = 8; // letters match without regard to case; inline letter i
inline constexpr std::uint32_t REX_RIGHTTOLEFT = 16; // nodes match leftwards; the search runs from the end
inline constexpr std::uint32_t REX_EXTENDED = 32; // white space and "#" comments in the pattern are ignored

} // namespace tw
