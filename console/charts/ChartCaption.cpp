/*
 * Chooses a chart window's caption by testing zoom, averaging and title in that order, so the
 * first that applies hides the others.
 */
#include "console/charts/ChartCaption.h"

#include <algorithm>

namespace tw::charts {

QString ChartCaption(
    const QString& displayTitle, const QString& path, const QString& title, bool zoom, quint32 averageSeconds)
{
    if (zoom)
        return displayTitle + QStringLiteral(" (Zoom)");
    if (averageSeconds >= 3600) {
        const quint32 hours = averageSeconds / 3600;
        return QStringLiteral("%1 %2 %3")
            .arg(displayTitle, QString::number(hours), hours == 1 ? QStringLiteral("hour") : QStringLiteral("hours"));
    }
    if (averageSeconds > 0)
        return QStringLiteral("%1 (Average %2 minutes)").arg(displayTitle, QString::number(averageSeconds / 60));
    if (!title.isEmpty())
        return title;
    // A path without separators gives -1 from all three searches, so mid(0) returns it whole.
    const qsizetype cut = std::max({ path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':') });
    return path.mid(cut + 1);
}

} // namespace tw::charts
