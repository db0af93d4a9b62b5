/*
 * Reshapes message texts into single lines and cuts them to fixed sizes for callers' buffers.
 */
#include "libs/odbc/src/OdbcErrorText.h"

#include <cstring>

namespace tw::odbc {

std::string FlattenErrorText(std::string_view text)
{
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    std::string flat(text);
    for (char& c : flat) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return flat;
}

std::string joinErrorLines(std::string_view text)
{
    // FlattenErrorText drops the line feed added here, so the text's own line feeds all become
    // blanks and the loop below trims those at the end.
    std::string joined = FlattenErrorText(std::string(text) + "\n");
    while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t' || joined.back() == '\r')) {
        joined.pop_back();
    }
    return joined;
}

std::string removeLineFeeds(std::string_view text)
{
    std::string removed;
    for (const char c : text) {
        if (c != '\n') {
            removed += c;
        }
    }
    return removed;
}

std::string_view cutToUnits(std::string_view text, size_t maxUnits)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes count nothing, and a lead byte from 0xF0 up counts two, for a
        // surrogate pair. With maxUnits 2, "a" followed by a four-byte character reaches 3 units,
        // so the cut falls after "a" and never inside a character.
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        units += c >= 0xF0 ? 2 : 1;
        if (units > maxUnits) {
            return text.substr(0, i);
        }
    }
    return text;
}

void copyToBuffer(char* buffer, size_t size, std::string_view text)
{
    if (!buffer || size == 0) {
        return;
    }
    // One byte is kept back for the NUL.
    const std::string_view cut = cutUtf8(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

} // namespace tw::odbc
