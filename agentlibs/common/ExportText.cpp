#include "agentlibs/common/ExportText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace tw::agentlibs
