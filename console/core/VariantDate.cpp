#include "console/core/VariantDate.h"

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
    const QDateTime parsed = locale.toDateTime(text, QLocale::ShortFormat);
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    if (parsed.isValid() && format.contains(u"yy") && !format.contains(u"yyyy") && parsed.date().year() < 1969)
        return parsed.addYears(100);
    return parsed;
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
