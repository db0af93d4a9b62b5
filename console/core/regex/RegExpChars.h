#pragma once
// Character classification and case folding of the regular-expression
// engine. Like the C library in its default locale, they know only ASCII:
// every character from 128 up is neither letter, digit nor space, and case
// conversion leaves it alone.

#include <cstddef>

namespace tw::rex {

constexpr bool IsUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}
constexpr bool IsLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}
constexpr bool IsAlpha(char16_t c)
{
    return IsUpper(c) || IsLower(c);
}
constexpr bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
constexpr bool IsAlnum(char16_t c)
{
    return IsAlpha(c) || IsDigit(c);
}
constexpr bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
// Tab, line feed, vertical tab, form feed, carriage return and space.
constexpr bool IsSpace(char16_t c)
{
    return (c >= 9 && c <= 13) || c == u' ';
}
constexpr bool IsControl(char16_t c)
{
    return c < 32 || c == 127;
}
constexpr bool IsPrint(char16_t c)
{
    return c >= 32 && c < 127;
}
constexpr bool IsGraph(char16_t c)
{
    return c > 32 && c < 127;
}
constexpr bool IsPunct(char16_t c)
{
    return IsGraph(c) && !IsAlnum(c);
}
// A-Z, a-z, 0-9 and "_".
constexpr bool IsWordChar(char16_t c)
{
    return IsAlnum(c) || c == u'_';
}

constexpr char16_t ToUpper(char16_t c)
{
    return IsLower(c) ? char16_t(c - 32) : c;
}
constexpr char16_t ToLower(char16_t c)
{
    return IsUpper(c) ? char16_t(c + 32) : c;
}

// Value of a hexadecimal digit; `c` must be one.
constexpr unsigned HexValue(char16_t c)
{
    return IsDigit(c) ? unsigned(c - u'0') : unsigned(ToUpper(c) - u'A' + 10);
}

// Compares `count` characters, exactly or, with `noCase`, after converting both to upper case.
inline bool EqualText(const char16_t* a, const char16_t* b, std::size_t count, bool noCase)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i] && (!noCase || ToUpper(a[i]) != ToUpper(b[i])))
            return false;
    }
    return true;
}

} // namespace tw::rex
