/*
 * Turns bytes into hexadecimal text through a digit table, and back by joining the values of two
 * digits at a time.
 */
#include "platform/codec/HexDigits.h"

namespace tw::codec {

std::string hexOfBytes(std::string_view bytes, HexLetters letters)
{
    const char* digits = letters == HexLetters::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be negative, and shifting it would then give an index outside the digit
        // table.
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const int high = hexDigitValue(hex[at]);
        const int low = hexDigitValue(hex[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "aB" gives 10 and 11, joined as 0xAB.
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

} // namespace tw::codec
