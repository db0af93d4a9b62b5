#pragma once
// ASCII control characters (the bytes below 0x20 and DEL): a name or text
// holding one could add a line to the line-based files and command lines it
// is written into, so callers refuse it. Pure; bytes of UTF-8 sequences are
// never control characters.

#include <algorithm>
#include <string_view>

namespace tw {

constexpr bool IsControlCharacter(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

constexpr bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControlCharacter);
}

} // namespace tw
