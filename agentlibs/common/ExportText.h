#pragma once
// Texts at the C edge of the helper libraries.

#include <cstddef>
#include <string_view>

namespace tw::agentlibs {

// A malloc'ed copy of `text` and a NUL, which the library's own free function
// releases with std::free; null only when memory runs out.
char* AllocateText(std::string_view text);
// `text` into the caller's buffer of `capacity` bytes, cut to capacity - 1
// bytes before the UTF-8 character that does not fit whole, and a NUL;
// nothing for a null buffer or a capacity of 0.
void WriteBufferText(char* buffer, std::size_t capacity, std::string_view text);

} // namespace tw::agentlibs
