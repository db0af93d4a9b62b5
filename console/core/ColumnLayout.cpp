/*
 * Finds the longest label first, then pads each line's label with dots to that width.
 */
#include "console/core/ColumnLayout.h"

#include <algorithm>

namespace tw {

QStringList FormatColumns(const QStringList& labels, const QStringList& values)
{
    const qsizetype rows = std::min(labels.size(), values.size());
    qsizetype width = 0;
    for (qsizetype i = 0; i < rows; ++i)
        width = std::max(width, labels[i].size());

    QStringList lines;
    lines.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        // With "Name" and "Comment" the width is 7, so "Name" gets 3 dots before the fixed two.
        lines.append(labels[i] + QLatin1Char(' ') + QString(width - labels[i].size(), QLatin1Char('.'))
            + QStringLiteral("..: ") + values[i]);
    }
    return lines;
}

} // namespace tw
