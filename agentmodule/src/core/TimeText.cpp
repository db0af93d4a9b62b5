#include "agentmodule/src/core/TimeText.h"

#include "common/text/DateText.h"
#include "common/text/Format.h"

#include <ctime>
#include <limits>

namespace tw::quenra {
namespace {

constexpr const char* kOutOfRange = "Date out of range";
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr int kWeekHours = 168;
// Where both forms write the hours, minutes and seconds, for years of four digits.
constexpr std::size_t kHoursAt = 11;
constexpr std::size_t kMinutesAt = 14;
constexpr std::size_t kSecondsAt = 17;

bool localTime(std::int64_t secondsSince1970, std::tm& local)
{
    const auto time = static_cast<std::time_t>(secondsSince1970);
    return secondsSince1970 > 0 && localtime_r(&time, &local) != nullptr;
}

std::string localText(const std::tm& local, LocalTimeTexts::Form form)
{
    if (form == LocalTimeTexts::Form::CLocale)
        return text::FormatCLocaleDate(local);
    return text::FormatText("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec);
}

// The second `seconds` reads as the time of day given, on the day of
// `local` and with its offset.
bool readsAs(std::int64_t seconds, const std::tm& local, int hour, int minute, int second)
{
    std::tm other {};
    return localTime(seconds, other) && other.tm_hour == hour && other.tm_min == minute && other.tm_sec == second
        && other.tm_mday == local.tm_mday && other.tm_gmtoff == local.tm_gmtoff;
}

// `value` is under 100.
void writeTwoDigits(char* at, std::uint32_t value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

std::string FormatLocalTime(std::int64_t secondsSince1970)
{
    std::tm local {};
    return localTime(secondsSince1970, local) ? localText(local, LocalTimeTexts::Form::CLocale) : kOutOfRange;
}

std::string FormatTimestamp(std::int64_t secondsSince1970)
{
    std::tm local {};
    return localTime(secondsSince1970, local) ? localText(local, LocalTimeTexts::Form::Timestamp) : kOutOfRange;
}

std::string_view LocalTimeTexts::Text(std::int64_t secondsSince1970)
{
    if (secondsSince1970 >= m_start && secondsSince1970 < m_end) {
        // Under a day, so unsigned 32-bit: its divisions are the cheapest.
        const auto into = static_cast<std::uint32_t>(secondsSince1970 - m_start);
        char* const text = m_text.data();
        writeTwoDigits(text + kHoursAt, static_cast<std::uint32_t>(m_firstHour) + into / 3600);
        writeTwoDigits(text + kMinutesAt, into / 60 % 60);
        writeTwoDigits(text + kSecondsAt, into % 60);
        return m_text;
    }
    m_start = m_end = 0;
    std::tm local {};
    if (!localTime(secondsSince1970, local)) {
        m_text = kOutOfRange;
        return m_text;
    }
    m_text = localText(local, m_form);
    if (m_text.size() <= kSecondsAt + 1 || m_text[kMinutesAt - 1] != ':' || m_text[kSecondsAt - 1] != ':')
        return m_text;
    // The day where its offset holds all day, else the hour where it holds all hour.
    const std::int64_t hour = secondsSince1970 - local.tm_min * 60 - local.tm_sec;
    const std::int64_t day = hour - local.tm_hour * 3600;
    if (day > 0 && readsAs(day, local, 0, 0, 0) && readsAs(day + 86399, local, 23, 59, 59)) {
        m_start = day;
        m_end = day + 86400;
        m_firstHour = 0;
    } else if (hour > 0 && readsAs(hour, local, local.tm_hour, 0, 0)
        && readsAs(hour + 3599, local, local.tm_hour, 59, 59)) {
        m_start = hour;
        m_end = hour + 3600;
        m_firstHour = local.tm_hour;
    }
    return m_text;
}

std::string FormatDuration(std::int64_t seconds)
{
    const auto days = static_cast<long long>(seconds / 86400);
    const int hours = static_cast<int>(seconds % 86400 / 3600);
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    const int rest = static_cast<int>(seconds % 60);
    if (seconds >= 86400)
        return text::FormatText("%lld %02d:%02d:%02d", days, hours, minutes, rest);
    return text::FormatText("%02d:%02d:%02d", static_cast<int>(seconds / 3600), minutes, rest);
}

std::string FormatFileTime(std::uint64_t fileTime)
{
    if (fileTime == 0)
        return {};
    // The system turns no file time with the top bit set into calendar time.
    if (fileTime >= 0x8000000000000000ull)
        return "error";
    const auto time
        = static_cast<std::time_t>(static_cast<std::int64_t>(fileTime / 10'000'000) - kSecondsFrom1601To1970);
    std::tm calendar {};
    if (gmtime_r(&time, &calendar) == nullptr)
        return "error";
    return text::FormatCLocaleDate(calendar);
}

std::uint64_t FileTimeOf(std::int64_t secondsSince1970, std::uint32_t nanoseconds)
{
    constexpr std::int64_t kUnitsPerSecond = 10'000'000;
    // The last second whose file time keeps the top bit clear, give or take
    // its fraction; any later one would overflow the sum or the product.
    constexpr std::int64_t kLastSecond
        = std::numeric_limits<std::int64_t>::max() / kUnitsPerSecond - kSecondsFrom1601To1970;
    if (secondsSince1970 < -kSecondsFrom1601To1970)
        return 0;
    if (secondsSince1970 > kLastSecond)
        return 0x8000000000000000ull;
    return static_cast<std::uint64_t>(secondsSince1970 + kSecondsFrom1601To1970) * kUnitsPerSecond + nanoseconds / 100;
}

std::uint64_t LocalFileTimeOf(std::int64_t secondsSince1970, std::uint32_t nanoseconds)
{
    if (secondsSince1970 <= 0)
        return 0;
    const auto moment = static_cast<std::time_t>(secondsSince1970);
    std::tm local {};
    ::localtime_r(&moment, &local);
    return FileTimeOf(secondsSince1970 + local.tm_gmtoff, nanoseconds);
}

void ShiftLogonHours(bool forward, int biasMinutes, LogonHours& hours, std::string& text)
{
    const int whole = biasMinutes / 60;
    if (whole == 0)
        return;
    const int shift = forward ? whole : -whole;
    const LogonHours old = hours;
    hours.fill(0);
    text.assign(kWeekHours, '0');
    for (int p = 0; p < kWeekHours; ++p) {
        // The bias may exceed a week; the remainder keeps the index in range.
        const int from = ((p + shift) % kWeekHours + kWeekHours) % kWeekHours;
        if ((old[static_cast<std::size_t>(from / 8)] >> (from % 8)) & 1u) {
            hours[static_cast<std::size_t>(p / 8)] |= static_cast<std::uint8_t>(1u << (p % 8));
            text[static_cast<std::size_t>(p)] = '1';
        }
    }
}

} // namespace tw::quenra
