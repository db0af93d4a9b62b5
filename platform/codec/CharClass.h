#pragma once
// Character classes, lower case and code points of UTF-8 text.
//
// Classes and case follow the Unicode rules of the C.UTF-8 locale whatever
// the process locale is (ASCII rules alone on a machine without it), so a
// text compares and splits the same everywhere. Malformed UTF-8 decodes as
// U+FFFD. All functions are pure and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::text {

bool IsLetterOrDigit(char32_t c);
bool IsWhiteSpace(char32_t c);
// Letters, digits, punctuation, symbols and blanks; not control characters.
bool IsPrintable(char32_t c);
char32_t ToLower(char32_t c);
// `c` with the ASCII letters A to Z in lower case and every other character
// as it is, alike in every locale: the fold of names that are ASCII by their
// format (file suffixes, resource keys, LDAP attribute names).
constexpr char32_t ToLowerAscii(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Equal with the ASCII letters taken without regard to case and every other
// byte exactly: the rule of names that are ASCII-insensitive by their format
// (DNS host names, RFC 4343).
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

// The columns a character takes in a fixed-width font, as terminals and
// monospaced views lay text out: 2 for East Asian wide and full-width
// characters (most emoji among them), 0 for combining marks and other
// characters of no width, 1 for every other one (a control character too,
// which such a view shows as one box).
int ColumnWidth(char32_t c);
// The columns of a text: the sum of its characters' widths. This, not the
// count of bytes, UTF-16 units or characters, is what pads or aligns text
// meant to be read in a fixed-width font.
std::size_t ColumnWidth(std::u32string_view codePoints);

std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view codePoints);
std::string EncodeUtf8(char32_t c);

// The text's UTF-16 code units with every character lower-cased: the form in
// which texts are compared and searched ignoring case.
std::u16string ToLowerUtf16(std::string_view utf8);
// Order ignoring case: the lower-cased UTF-16 code units compared one by one.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The text without white space at either end (a view into `utf8`).
std::string_view TrimWhiteSpace(std::string_view utf8);

} // namespace tw::text
