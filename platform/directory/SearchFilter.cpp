/*
 * Escapes a value byte by byte, so that a filter cannot read it as syntax.
 */
#include "platform/directory/SearchFilter.h"

#include "platform/codec/HexDigits.h"

namespace tw::directory {

std::string EscapeFilterValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0') {
            escaped += '\\';
            // Two digits per byte: "a*b" gives "a\2ab", and the "b" stays text.
            escaped += codec::hexOfBytes(std::string_view(&c, 1), codec::HexLetters::Lower);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace tw::directory
