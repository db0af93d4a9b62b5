/*
 * Pulls the chart lines and the script variables out of a display's output by editing the caller's
 * list in place, so later steps see only what is left.
 */
#include "console/display/DspPreProcessingOutput.h"

namespace tw::display {

std::optional<QStringList> TakeChartBlock(QStringList& lines)
{
    QStringList collected;
    qsizetype lastStart = -1;
    bool open = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!open) {
            if (line.startsWith(QLatin1String("@{{CHART_START"))) {
                open = true;
                lastStart = i;
            }
        } else if (line.startsWith(QLatin1String("@{{CHART_END"))) {
            open = false;
        } else {
            collected << line;
        }
    }
    if (collected.isEmpty())
        return std::nullopt;
    lines.resize(lastStart);
    return collected;
}

DspScriptVariables TakeScriptVariables(QStringList& lines)
{
    static constexpr QLatin1StringView kSetVar("@{{SET_VAR ");
    DspScriptVariables found;
    for (qsizetype i = 0; i < lines.size();) {
        const qsizetype at = lines[i].indexOf(kSetVar);
        if (at < 0) {
            ++i;
            continue;
        }
        // Blanks before the name are no part of it.
        const QString text = lines[i].mid(at + kSetVar.size()).trimmed();
        // The next line moves into place i, so i must not advance.
        lines.removeAt(i);
        const qsizetype blank = text.indexOf(u' ');
        if (blank < 0)
            continue;
        found.names << text.left(blank).trimmed();
        found.values << text.mid(blank + 1).trimmed();
    }
    return found;
}

} // namespace tw::display
