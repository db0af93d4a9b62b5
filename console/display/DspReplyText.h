#pragma once
// The small readers of display reply lines: field codes and their keys,
// colour values and numbers.

#include <QChar>
#include <QStringView>

#include <cstdint>

namespace tw::display {

inline constexpr std::size_t kFieldKeyCount = 65536;

// The key of a two-character field code: the low 8 bits of the first plus 256
// times the low 8 bits of the second, so codes that differ only above bit 7
// share a key.
constexpr std::uint32_t FieldKey(QChar first, QChar second)
{
    return std::uint32_t(first.unicode() & 0xFF) | (std::uint32_t(second.unicode() & 0xFF) << 8);
}

// Letters and white space as the C library's wide-character tests answer
// them in the current locale; upper case as Unicode gives it, alike in every
// locale ("i" is "I" under a Turkish locale too).
bool IsCodeLetter(QChar c);
bool IsBlank(QChar c);
QChar UpperCode(QChar c);

// Three decimal numbers r g b (blanks skipped, missing ones 0), each cut to
// its low 8 bits: r + 256 g + 65536 b.
std::uint32_t ParseColourValue(QStringView text);

// A decimal integer after leading blanks, as the C library reads one: 0 when
// the text does not begin with a number; held at the ends of the 32-bit range.
int ReadDecimal(QStringView text);

} // namespace tw::display
