#include "console/core/VariantDate.h"

#include "console/core/CalendarTime.h"

#include <QCalendar>
#include <QLocale>
#include <QTimeZone>

#include <ctime>

namespace tw {
namespace variant_date {

using namespace Qt::StringLiterals;

// How the forms are read: as local times, or as the clock times they write
// in UTC, where every clock time exists, for a text of a local time that
// the clock skips (which Qt reads as no date at all).
enum class Reading { Local, AsWritten };

QDateTime dateTime(QDate date, QTime time, Reading reading)
{
    return reading == Reading::Local ? QDateTime(date, time) : QDateTime(date, time, QTimeZone::utc());
}

// What a text of the reading ends with, and its pattern.
QString zoneText(Reading reading)
{
    return reading == Reading::Local ? QString() : u" UTC"_s;
}

QString zonePattern(Reading reading)
{
    return reading == Reading::Local ? QString() : u" t"_s;
}

// The whole text read by the C library's reader with a pattern of the
// process's locale: "%x %X" and "%x" read back what the built-in displays
// write with the same patterns. An invalid QDateTime when it does not fit.
QDateTime fromLocalePattern(const QString& text, const char* pattern, Reading reading)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::tm parts {};
    const char* end = ::strptime(bytes.constData(), pattern, &parts);
    if (end == nullptr || *end != '\0')
        return {};
    return dateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
        QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), reading);
}

// The locale's short form. Qt reads a year of two digits as 1900 to 1999;
// it is read as the C library reads "%y" above, 69 to 99 in the 1900s and
// 00 to 68 in the 2000s, so that the dates the console shows now read back.
QDateTime fromShortForm(const QLocale& locale, const QString& text, Reading reading)
{
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    const QDateTime parsed = locale.toDateTime(text + zoneText(reading), format + zonePattern(reading));
    if (!format.contains(u"yy") || format.contains(u"yyyy"))
        return parsed;
    // The century moves the date only: the clock time stays as written, also
    // where the clock of the later day skips it.
    if (parsed.isValid())
        return parsed.date().year() < 1969 ? dateTime(parsed.date().addYears(100), parsed.time(), reading) : parsed;
    // Qt's 1900 has no 29 February, which 2000 has. The Julian calendar's
    // 1900 has one (its other years of the century are leap years where the
    // Gregorian ones are), so the text is read once more in it for the day
    // and month it names. That day of 1900 lies before any change of
    // daylight saving time, so its time of day is the one the text gives.
    const QCalendar julian(QCalendar::System::Julian);
    const QDateTime leapDay = locale.toDateTime(text + zoneText(reading), format + zonePattern(reading), julian);
    if (!leapDay.isValid())
        return leapDay;
    const QCalendar::YearMonthDay read = julian.partsFromDate(leapDay.date());
    return dateTime(QDate(read.year + 100, read.month, read.day), leapDay.time(), reading);
}

// The first form the text fits; an invalid QDateTime when it fits none.
QDateTime firstForm(const QString& trimmed, Reading reading)
{
    const QLocale locale = QLocale::system();
    const QString zone = zoneText(reading);
    const QString pattern = zonePattern(reading);
    for (const QDateTime& parsed :
        { QDateTime::fromString(reading == Reading::Local ? trimmed : trimmed + u'Z', Qt::ISODate),
            fromShortForm(locale, trimmed, reading),
            locale.toDateTime(trimmed + zone, locale.dateTimeFormat(QLocale::LongFormat) + pattern),
            QDateTime::fromString(trimmed + zone, u"yyyy-MM-dd HH:mm:ss"_s + pattern),
            QDateTime::fromString(trimmed + zone, u"ddd MMM d HH:mm:ss yyyy"_s + pattern),
            dateTime(QDate::fromString(trimmed, u"yyyy-MM-dd"_s), QTime(0, 0), reading),
            fromLocalePattern(trimmed, "%x %X", reading), fromLocalePattern(trimmed, "%x", reading) }) {
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

} // namespace variant_date

std::optional<QDateTime> ParseVariantDate(const QString& text)
{
    using variant_date::Reading;
    const QString trimmed = text.trimmed();
    if (const QDateTime local = variant_date::firstForm(trimmed, Reading::Local); local.isValid())
        return local;
    const QDateTime written = variant_date::firstForm(trimmed, Reading::AsWritten);
    if (!written.isValid())
        return std::nullopt;
    std::tm parts = CalendarTime(written.date().year(), written.date().month(), written.date().day(),
        written.time().hour(), written.time().minute(), written.time().second());
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds);
}

std::optional<WrittenDateTime> ParseWrittenDate(const QString& text)
{
    using variant_date::Reading;
    const QString trimmed = text.trimmed();
    for (const Reading reading : { Reading::Local, Reading::AsWritten }) {
        if (const QDateTime parsed = variant_date::firstForm(trimmed, reading); parsed.isValid())
            return WrittenDateTime { parsed.date(), parsed.time() };
    }
    return std::nullopt;
}

} // namespace tw
