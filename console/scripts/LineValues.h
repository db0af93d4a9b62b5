#pragma once
// Reading the values of coded definition lines the way the stored files
// were written: numbers as the C library's conversions read them, line
// arrays compared without regard to case. Pure functions.

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tw::scripts {

// The decimal number at the start of `text` as strtol reads it (leading
// white space, an optional sign, digits up to the first other character),
// kept to its low 32 bits, so that a value written unsigned above 2^31 comes
// back with the same bits. No digits read as 0.
std::uint32_t LeadingDecimal(QStringView text);
// The hexadecimal number at the start of `text` as "%x" reads it (leading
// white space, an optional sign, an optional "0x"), low 32 bits; none when
// no hexadecimal digit follows.
std::optional<std::uint32_t> LeadingHex(QStringView text);
// Same length and every pair of lines equal without regard to case.
bool LinesEqualNoCase(const QStringList& left, const QStringList& right);

} // namespace tw::scripts
