#pragma once
// A text of at least `size` bytes in lines of 78 letters and CR LF, the
// letters from a fixed sequence that does not repeat soon, so the text
// compresses poorly. For tests of large replies.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tw::authserver::testing {

inline std::string LargeText(std::size_t size)
{
    std::string content;
    std::uint32_t state = 7;
    while (content.size() < size) {
        for (int i = 0; i < 78; ++i) {
            state = state * 1103515245u + 12345u;
            content += static_cast<char>('a' + (state >> 16) % 26);
        }
        content += "\r\n";
    }
    return content;
}

} // namespace tw::authserver::testing
