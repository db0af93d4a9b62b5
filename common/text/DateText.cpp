#include "common/text/DateText.h"

#include "common/text/Format.h"

#include <array>

namespace tw::text {

namespace {

constexpr std::array<const char*, 7> kDays = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr std::array<const char*, 12> kMonths
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The name at `index`, or "???" for a field out of its range.
template <std::size_t N> const char* nameAt(const std::array<const char*, N>& names, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)] : "???";
}

} // namespace

std::string FormatFixedDate(const std::tm& time)
{
    return FormatText("%s %s %02d %02d:%02d:%02d %d", nameAt(kDays, time.tm_wday), nameAt(kMonths, time.tm_mon),
        time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
}

std::string FormatCLocaleDate(const std::tm& time)
{
    return FormatText("%s %s %2d %02d:%02d:%02d %d", nameAt(kDays, time.tm_wday), nameAt(kMonths, time.tm_mon),
        time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
}

std::string LocalDateText(std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    return FormatFixedDate(local);
}

} // namespace tw::text
