#pragma once
// Numbers as the recordset reads them from text and writes them as text,
// independent of the process locale.

#include <optional>
#include <string>
#include <string_view>

namespace tw::odbc {

// The decimal integer at the start of `text` (leading blanks and a sign
// allowed, reading stops at the first other character, no digits give 0).
// Values beyond the range of long long saturate, so range checks see them.
long long leadingInteger(std::string_view text);

// The floating-point number at the start of `text` (leading blanks and a
// sign allowed; no number gives 0, one too small for a double 0 too), or
// none where it has no finite value: "nan", "inf" and numbers past the range
// of double.
std::optional<double> leadingReal(std::string_view text);

// `value` as printf's "%.<precision>g" in the C locale.
std::string generalNumber(double value, int precision);

} // namespace tw::odbc
