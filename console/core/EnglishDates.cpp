/*
 * Formats and reads dates with fixed English month names, so that the texts do not change with the
 * locale. The formatters take the month from two tables indexed by month - 1, and the log
 * timestamp is put together from the day and time formatters. Parsing goes the other way through
 * MonthFromAbbreviation, whose 0 for an unknown month becomes an invalid date.
 */
#include "console/core/EnglishDates.h"

#include <array>

namespace tw {
namespace {

constexpr std::array<const char*, 12> kMonths
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

constexpr std::array<const char*, 12> kLongMonths = { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };

// The date must be valid: an invalid QDate has month 0, and the index then wraps so that at()
// throws.
const char* monthName(const QDate& date)
{
    return kMonths.at(std::size_t(date.month() - 1));
}

} // namespace

QString FormatLogTimestamp(const QDateTime& time)
{
    return FormatDayMonthYear(time.date()) + QLatin1Char(' ') + FormatTraceTime(time.time());
}

QString FormatDiagnosticDate(const QDate& date)
{
    return QString::asprintf("%2d-%s-%d", date.day(), monthName(date), date.year());
}

QString FormatDayMonthYear(const QDate& date)
{
    return QString::asprintf("%02d-%s-%04d", date.day(), monthName(date), date.year());
}

QString FormatLongDateTime(const QDateTime& time)
{
    const QDate date = time.date();
    return QString::asprintf("%s %02d, %04d %02d:%02d", kLongMonths.at(std::size_t(date.month() - 1)), date.day(),
        date.year(), time.time().hour(), time.time().minute());
}

QString FormatTraceTime(const QTime& time)
{
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

QDate ParseDiagnosticDate(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[0].trimmed().toInt(&dayOk);
    const int year = parts[2].trimmed().toInt(&yearOk);
    if (!dayOk || !yearOk)
        return {};
    const int month = MonthFromAbbreviation(parts[1]);
    // QDate makes the final range check, so "31-Feb-2024" passes the steps above and still comes
    // back invalid.
    return month ? QDate(year, month, day) : QDate();
}

int MonthFromAbbreviation(QStringView abbreviation)
{
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        if (abbreviation.compare(QLatin1StringView(kMonths[m]), Qt::CaseInsensitive) == 0)
            return int(m) + 1;
    }
    return 0;
}

} // namespace tw
