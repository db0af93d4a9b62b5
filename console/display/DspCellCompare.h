#pragma once
// The comparison rules of the display sort kinds (DspSortKind), cell by cell.

#include <QStringView>

#include <cstdint>

namespace tw::display {

class CDspCell;

// Only the digits, "." and "-" of the text, read as a decimal integer up to
// the first character that cannot continue it ("12.5 MB" 12, "1,234" 1234),
// held at the ends of the 64-bit range; a negative value as its unsigned
// pattern, so it sorts after every positive one.
std::uint64_t ReduceToNumber(QStringView text);

// Negative when a sorts before b by `kind`, 0 when they are equal. A missing
// cell (null) reads as an empty text, number 0 and no date. Sorting by date
// stores the parsed date in a cell that has none yet.
int CompareCells(int kind, CDspCell* a, CDspCell* b);

} // namespace tw::display
