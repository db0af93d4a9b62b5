/*
 * Hands text across a C boundary in two ways, as a malloc'ed copy or cut into a buffer the caller
 * owns, with a NUL added to both.
 */
#include "agentlibs/common/ExportText.h"

#include <cstdlib>
#include <cstring>

#include "common/text/StringUtilities.h"

namespace tw::agentlibs {

char* AllocateText(std::string_view text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

void WriteBufferText(char* buffer, std::size_t capacity, std::string_view text)
{
    if (buffer == nullptr || capacity == 0)
        return;
    // One byte is kept back for the NUL: a capacity of 4 leaves room for three bytes of text.
    const std::string_view kept = tw::text::cutUtf8(text, capacity - 1);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
}

} // namespace tw::agentlibs
