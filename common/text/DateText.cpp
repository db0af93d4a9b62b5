#include "common/text/DateText.h"

#include "common/text/Format.h"

#include <array>
#include <optional>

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

bool twoDigits(int value)
{
    return value >= 0 && value <= 99;
}

// "Www Mmm DD hh:mm:ss YYYY" with the day's tens as `dayPad` when it is 0;
// without printf, which dominates the time of searches that write a date per
// record. Nothing when a field needs printf's handling of wider or negative
// numbers.
std::optional<std::string> quickDate(const std::tm& time, char dayPad)
{
    const int year = time.tm_year + 1900;
    if (!twoDigits(time.tm_mday) || !twoDigits(time.tm_hour) || !twoDigits(time.tm_min) || !twoDigits(time.tm_sec)
        || year < 1000 || year > 9999)
        return std::nullopt;
    std::string text;
    text.reserve(24);
    text += nameAt(kDays, time.tm_wday);
    text += ' ';
    text += nameAt(kMonths, time.tm_mon);
    auto two = [&text](int value, char pad) {
        text += value < 10 ? pad : static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    text += ' ';
    two(time.tm_mday, dayPad);
    text += ' ';
    two(time.tm_hour, '0');
    text += ':';
    two(time.tm_min, '0');
    text += ':';
    two(time.tm_sec, '0');
    text += ' ';
    two(year / 100, '0');
    two(year % 100, '0');
    return text;
}

} // namespace

std::string FormatFixedDate(const std::tm& time)
{
    if (std::optional<std::string> text = quickDate(time, '0'))
        return std::move(*text);
    return FormatText("%s %s %02d %02d:%02d:%02d %d", nameAt(kDays, time.tm_wday), nameAt(kMonths, time.tm_mon),
        time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
}

std::string FormatCLocaleDate(const std::tm& time)
{
    if (std::optional<std::string> text = quickDate(time, ' '))
        return std::move(*text);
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
