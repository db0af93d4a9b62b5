#pragma once
// Dates in display cells, as sorting by "Date + Time" reads them.

#include <QStringView>

#include <cstdint>

namespace tw::display {

// The date of a cell text as a file time (100-nanosecond units since
// 1601-01-01), 0 when nothing fits. Tried in turn: the console's date reader
// (ParseWrittenDate, milliseconds 0); exactly "yyyy-mm-dd hh:mm:ss" (19
// units) with a valid date; a text with both "-" and ":", whose "-", ":" and
// "." become blanks and which is read as day, month name (a part of "JAN FEB
// MAR APR MAY JUN JUL AUG SEP OCT NOV DEC", with case), year, hour, minute,
// second and hundredths ("12-JAN-2005 10:11:12.34"; missing numbers 0).
// A date outside the years 1601 to 30827 or with a field out of range is 0.
std::uint64_t ParseDisplayDate(QStringView text);

// The file time of those fields; 0 when a field is out of range.
std::uint64_t FileTimeOf(int year, int month, int day, int hour, int minute, int second, int milliseconds);

} // namespace tw::display
