#pragma once
// Hexadecimal digits, as every text form of bytes in the system writes them.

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

} // namespace tw::codec
