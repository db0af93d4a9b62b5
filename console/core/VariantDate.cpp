#include "console/core/VariantDate.h"

#include <QCalendar>
#include <QLocale>

#include <ctime>

namespace tw {
namespace variant_date {

// The whole text read by the C library's reader with a pattern of the
// process's locale: "%x %X" and "%x" read back what the built-in displays
// write with the same patterns. An invalid QDateTime when it does not fit.
QDateTime fromLocalePattern(const QString& text, const char* pattern)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::tm parts {};
    const char* end = ::strptime(bytes.constData(), pattern, &parts);
    if (end == nullptr || *end != '\0')
        return {};
    return QDateTime(
        QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday), QTime(parts.tm_hour, parts.tm_min, parts.tm_sec));
}

// The locale's short form. Qt reads a year of two digits as 1900 to 1999;
// it is read as the C library reads "%y" above, 69 to 99 in the 1900s and
// 00 to 68 in the 2000s, so that the dates the console shows now read back.
QDateTime fromShortForm(const QLocale& locale, const QString& text)
{
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    const QDateTime parsed = locale.toDateTime(text, format);
    if (!format.contains(u"yy") || format.contains(u"yyyy"))
        return parsed;
    if (parsed.isValid())
        return parsed.date().year() < 1969 ? parsed.addYears(100) : parsed;
    // Qt's 1900 has no 29 February, which 2000 has. The Julian calendar's
    // 1900 has one (its other years of the century are leap years where the
    // Gregorian ones are), so the text is read once more in it for the day
    // and month it names. That day of 1900 lies before any change of
    // daylight saving time, so its time of day is the one the text gives.
    const QCalendar julian(QCalendar::System::Julian);
    const QDateTime leapDay = locale.toDateTime(text, format, julian);
    if (!leapDay.isValid())
        return leapDay;
    const QCalendar::YearMonthDay read = julian.partsFromDate(leapDay.date());
    return QDateTime(QDate(read.year + 100, read.month, read.day), leapDay.time());
}

} // namespace variant_date

std::optional<QDateTime> ParseVariantDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::system();
    for (const QDateTime& parsed : { QDateTime::fromString(trimmed, Qt::ISODate),
             variant_date::fromShortForm(locale, trimmed), locale.toDateTime(trimmed, QLocale::LongFormat),
             QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QDateTime::fromString(trimmed, QStringLiteral("ddd MMM d HH:mm:ss yyyy")),
             QDateTime(QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")), QTime(0, 0)),
             variant_date::fromLocalePattern(trimmed, "%x %X"), variant_date::fromLocalePattern(trimmed, "%x") }) {
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

} // namespace tw
