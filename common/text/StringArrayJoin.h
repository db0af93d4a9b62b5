#pragma once
// Joining and laying out string arrays. Lengths that align columns count
// UTF-16 code units, as the texts are shown. Pure and thread-safe.

#include "common/text/StringArray.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw::text {

// The elements with `separator` between each two; an empty array gives "".
std::string Join(const CStringArrayEx& lines, std::string_view separator);
// Join with "\r\n".
std::string JoinLines(const CStringArrayEx& lines);
// JoinLines of texts into `joined`, which keeps its room, for many joins in a row.
void JoinLinesInto(std::span<const std::string_view> lines, std::string& joined);
// The joined text as UTF-16LE bytes with its terminating NUL (two zero bytes).
std::string JoinToBytes(const CStringArrayEx& lines, std::string_view separator);

// Aligned two-column lines: for i below the smaller count, the label, one
// blank, dots up to the longest label's length, "..: " and the value:
// "Name .....: x" and "Comment ..: y".
CStringArrayEx FormatLabelledLines(const CStringArrayEx& labels, const CStringArrayEx& values);

// With a separator: element i becomes element i + separator + other[i] for i
// below the smaller count (further elements stay); returns 0. Without one:
// the array is replaced by FormatLabelledLines(array, other) and the result
// is the width before the values (longest label + 5; 0 for no lines).
std::size_t JoinPairs(CStringArrayEx& lines, const CStringArrayEx& other, std::optional<std::string_view> separator);

// Prefixes every element with its line number, zero-padded to the number of
// digits of the count (at least 2), and ": " ("01: ...", or "001: ..." from
// 100 elements).
void NumberLines(CStringArrayEx& lines);

} // namespace tw::text
