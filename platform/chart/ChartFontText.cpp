#include "platform/chart/ChartFontText.h"

#include <QStringList>

#include <cmath>

namespace tw::chart {

QFont FontFromText(const QString& text)
{
    const QStringList parts = text.split(u',');
    QFont font;
    font.setFamilies({ parts.value(0).trimmed() });
    bool ok = false;
    const double size = parts.value(1).trimmed().toDouble(&ok);
    // "inf" reads as a size, but no font has it.
    font.setPointSizeF(ok && size > 0.0 && std::isfinite(size) ? size : 8.0);
    font.setBold(parts.value(2).trimmed().compare(u"Bold", Qt::CaseInsensitive) == 0);
    return font;
}

} // namespace tw::chart
