#pragma once
// The time texts of the built-in displays: local dates and times as the C
// library writes them in the process's locale, and durations in days,
// hours, minutes and seconds. Pure functions; thread-safe.

#include <QString>

#include <cstdint>

namespace tw::display {

// "%x" and "%X" of a moment (seconds since 1970) in local time.
QString LocalDateText(std::int64_t seconds);
QString LocalTimeText(std::int64_t seconds);
// "%x %X" of a local calendar time; month 1 to 12.
QString LocalDateTimeText(int year, int month, int day, int hour, int minute, int second);
// "hh:mm:ss" below a day, "d hh:mm:ss" from 86,400 seconds on.
QString DurationText(std::uint32_t seconds);

} // namespace tw::display
