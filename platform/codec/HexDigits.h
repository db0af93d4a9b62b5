#pragma once
// Hexadecimal digits, as every text form of bytes in the system writes them.
// Pure and thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace tw::codec {

// The value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The letters a text form writes its digits ten to fifteen in.
enum class HexLetters { Lower, Upper };

// Two digits a byte, the high half first: "\x01\xAB" gives "01ab" (or
// "01AB"). No bytes give an empty text; a format that marks an empty value
// otherwise does so itself.
std::string hexOfBytes(std::string_view bytes, HexLetters letters);

// The bytes of a text of digit pairs, the letters of either case; nothing
// when the length is odd or any character is no digit. An empty text gives
// no bytes.
std::optional<std::string> bytesOfHex(std::string_view hex);

} // namespace tw::codec
