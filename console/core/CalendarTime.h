#pragma once
// The C library's broken-down form of a calendar date and time, for
// std::mktime and std::strftime.

#include <ctime>

namespace tw {

// Year, month 1-12, day, hour, minute and second as given; the day of week
// and of year unset (std::mktime fills them) and daylight saving left to the
// C library to find (tm_isdst -1).
inline std::tm CalendarTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return parts;
}

} // namespace tw
