#include "console/core/VariantDate.h"

#include <QLocale>

namespace tw {

std::optional<QDateTime> ParseVariantDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale = QLocale::system();
    for (const QDateTime& parsed : { QDateTime::fromString(trimmed, Qt::ISODate),
             locale.toDateTime(trimmed, QLocale::ShortFormat), locale.toDateTime(trimmed, QLocale::LongFormat),
             QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QDateTime::fromString(trimmed, QStringLiteral("ddd MMM d HH:mm:ss yyyy")),
             QDateTime(QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")), QTime(0, 0)) }) {
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

} // namespace tw
