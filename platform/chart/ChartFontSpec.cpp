/*
 * Turns a comma-separated face, point size and optional "Bold" into a QFont; absent parts read as
 * empty, so "Arial" alone gives 8 points, not bold.
 */
#include "platform/chart/ChartFontSpec.h"

#include <QStringList>

namespace tw::chart {

QFont FontFromSpec(const QString& spec)
{
    const QStringList parts = spec.split(u',');
    QFont font;
    font.setFamilies({ parts.value(0).trimmed() });
    bool ok = false;
    const double size = parts.value(1).trimmed().toDouble(&ok);
    font.setPointSizeF(ok && size > 0.0 ? size : 8.0);
    font.setBold(parts.value(2).trimmed().compare(u"Bold", Qt::CaseInsensitive) == 0);
    return font;
}

} // namespace tw::chart
