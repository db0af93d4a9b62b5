/*
 * Turns moments, calendar times and second counts into display text. The date and time functions
 * first obtain a broken-down time and then share one strftime wrapper, while durations are plain
 * arithmetic and ignore the locale.
 */
#include "console/display/DspTimeTexts.h"

#include "console/core/CalendarTime.h"

#include <ctime>

namespace tw::display {
namespace dsp_time_texts {

QString format(const std::tm& parts, const char* pattern)
{
    char text[128] = {};
    // A result that does not fit in 128 bytes makes strftime return 0, so the text comes out
    // empty.
    const std::size_t length = std::strftime(text, sizeof text, pattern, &parts);
    return QString::fromLocal8Bit(text, qsizetype(length));
}

std::tm localParts(std::int64_t seconds)
{
    const std::time_t time = std::time_t(seconds);
    std::tm parts {};
    ::localtime_r(&time, &parts);
    return parts;
}

} // namespace dsp_time_texts

QString LocalDateText(std::int64_t seconds)
{
    return dsp_time_texts::format(dsp_time_texts::localParts(seconds), "%x");
}

QString LocalTimeText(std::int64_t seconds)
{
    return dsp_time_texts::format(dsp_time_texts::localParts(seconds), "%X");
}

QString LocalDateTimeText(int year, int month, int day, int hour, int minute, int second)
{
    return dsp_time_texts::format(CalendarTime(year, month, day, hour, minute, second), "%x %X");
}

QString DurationText(std::uint32_t seconds)
{
    // For example, 90,061 seconds are 1 day and a rest of 3,661, written "1 01:01:01".
    const std::uint32_t days = seconds / 86400;
    const std::uint32_t rest = seconds % 86400;
    const QString time = QString::asprintf("%02u:%02u:%02u", rest / 3600, rest / 60 % 60, rest % 60);
    return days == 0 ? time : QString::number(days) + u' ' + time;
}

} // namespace tw::display
