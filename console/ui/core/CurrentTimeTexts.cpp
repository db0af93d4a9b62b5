/*
 * Formats the time of a given clock as fixed-layout text. The public functions read the clock and
 * share the private date and time helpers, which keep no changing state.
 */
#include "console/ui/core/CurrentTimeTexts.h"

namespace tw::ui {
namespace {

const char* monthName(int month)
{
    static const char* const names[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    return month >= 1 && month <= 12 ? names[month - 1] : "???";
}

QString dateText(const QDate& date)
{
    return QString::asprintf("%2d-%s-%d", date.day(), monthName(date.month()), date.year());
}

QString timeText(const QTime& time)
{
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

} // namespace

QString FormatCurrentHourMinute(const Clock& clock)
{
    const QTime time = clock.now().time();
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

QString FormatCurrentTime(const Clock& clock)
{
    return timeText(clock.now().time());
}

QString FormatCurrentDate(const Clock& clock)
{
    return dateText(clock.now().date());
}

QString FormatCurrentDateTime(const Clock& clock)
{
    // A single reading serves both parts, so they cannot straddle midnight.
    const QDateTime now = clock.now();
    return dateText(now.date()) + QLatin1Char(' ') + timeText(now.time());
}

} // namespace tw::ui
