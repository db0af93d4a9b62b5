/*
 * Writes single bytes as percent escapes and reads whole texts back, copying every byte that is
 * not part of an escape.
 */
#include "platform/codec/PercentEscapes.h"

#include "platform/codec/HexDigits.h"

namespace tw::codec {

void appendPercentEscape(std::string& text, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += '%';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" passes with 2 < 3, while "%4" gives nothing.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high << 4 | low);
        // Together with the loop's own step this moves past all three characters.
        i += 2;
    }
    return out;
}

} // namespace tw::codec
