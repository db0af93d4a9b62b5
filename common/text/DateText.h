#pragma once
// Dates and times that are data (log lines, key expiry texts): English day
// and month names and a two-digit day, whatever the locale. Pure and
// thread-safe.

#include <ctime>
#include <string>

namespace tw::text {

// "Thu Feb 07 17:53:23 2013": the C library's fixed form, with the day
// always in two digits.
std::string FormatFixedDate(const std::tm& time);
// "Thu Feb  7 17:53:23 2013": the C locale's "%c" form (the day padded with
// a blank), without asking the locale.
std::string FormatCLocaleDate(const std::tm& time);
// FormatFixedDate of `time` in the local time zone.
std::string LocalDateText(std::time_t time);

} // namespace tw::text
