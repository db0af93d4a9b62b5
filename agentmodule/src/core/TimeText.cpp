#include "agentmodule/src/core/TimeText.h"

#include "common/text/DateText.h"
#include "common/text/Format.h"

namespace tw::quenra {
namespace {

constexpr const char* kOutOfRange = "Date out of range";
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr int kWeekHours = 168;

} // namespace

std::string FormatLocalTime(std::int64_t secondsSince1970)
{
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm local {};
    if (secondsSince1970 <= 0 || localtime_r(&time, &local) == nullptr)
        return kOutOfRange;
    return text::FormatCLocaleDate(local);
}

std::string FormatTimestamp(std::int64_t secondsSince1970)
{
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm local {};
    if (secondsSince1970 <= 0 || localtime_r(&time, &local) == nullptr)
        return kOutOfRange;
    return text::FormatText("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec);
}

std::string FormatDuration(std::int32_t seconds)
{
    const int days = seconds / 86400;
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    if (seconds >= 86400)
        return text::FormatText("%d %02d:%02d:%02d", days, hours, minutes, rest);
    return text::FormatText("%02d:%02d:%02d", seconds / 3600, minutes, rest);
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
