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

} // namespace variant_date

std::optional<QDateTime> ParseVariantDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::system();
    for (const QDateTime& parsed : { QDateTime::fromString(trimmed, Qt::ISODate),
             locale.toDateTime(trimmed, QLocale::ShortFormat), locale.toDateTime(trimmed, QLocale::LongFormat),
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
