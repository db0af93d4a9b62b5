/*
 * Formats script lines for display and for a file; both functions build a new list and leave the
 * input as it is.
 */
#include "console/core/ScriptTrace.h"

#include "console/core/EnglishDates.h"

#include <algorithm>

namespace tw {

QStringList NumberTraceLines(const QStringList& lines)
{
    const bool cut = lines.size() >= kTraceLineLimit;
    const qsizetype kept = cut ? kTraceLineLimit - 1 : lines.size();
    const qsizetype counted = cut ? kTraceLineLimit : lines.size();
    const int width = std::max(2, int(QString::number(counted).size()));

    QStringList numbered;
    numbered.reserve(kept + 1);
    for (qsizetype i = 0; i < kept; ++i)
        numbered.append(QStringLiteral("%1: ").arg(i + 1, width, 10, QLatin1Char('0')) + lines[i]);
    if (cut)
        numbered.append(QStringLiteral("[...]"));
    return numbered;
}

QStringList TraceFileBlock(bool sent, const QTime& time, const QString& title, const QStringList& lines)
{
    QStringList block;
    block.reserve(lines.size() + 2);
    block.append(QStringLiteral("[%1] %2 %3")
                     .arg(FormatTraceTime(time), sent ? QStringLiteral("(->)") : QStringLiteral("(<-)"), title));
    for (const QString& line : lines)
        block.append(QLatin1Char('\t') + line);
    block.append(QString());
    return block;
}

} // namespace tw
