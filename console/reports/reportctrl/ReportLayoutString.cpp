/*
 * Writes and reads the layout string with one number reader that treats any single character as a
 * separator. Parsing takes the two counts first, since they determine how many widths and header
 * positions follow. Text after the last expected number is ignored.
 */
#include "console/reports/reportctrl/ReportLayoutString.h"

namespace tw::reports {

namespace report_layout_string {

// Skips one character and any blanks, then reads a decimal number (a
// sign allowed).
bool ReadNumber(const QString& text, qsizetype& at, int& value)
{
    // In "(3,2) 100" the skipped characters are the bracket, the comma and the closing bracket,
    // whose following blank the loop takes.
    ++at;
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    qsizetype end = at;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    if (end == digits)
        return false;
    bool ok = false;
    value = text.mid(at, end - at).toInt(&ok);
    at = end;
    // False when the number does not fit an int; the position has moved on even then.
    return ok;
}

} // namespace report_layout_string

QString FormatReportLayout(const ReportLayout& layout)
{
    QString text = QStringLiteral("(%1,%2)").arg(layout.widths.size()).arg(layout.shown.size());
    for (const int width : layout.widths)
        text += u' ' + QString::number(width);
    for (const int column : layout.shown)
        text += u' ' + QString::number(column);
    return text;
}

std::optional<ReportLayout> ParseReportLayout(const QString& text, int columnCount)
{
    using report_layout_string::ReadNumber;
    if (text.isEmpty())
        return std::nullopt;
    qsizetype at = 0;
    int columns = 0;
    int shown = 0;
    if (!ReadNumber(text, at, columns) || !ReadNumber(text, at, shown))
        return std::nullopt;
    // Checked before the loops, so widths always match the control's columns.
    if (columns != columnCount || shown <= 0)
        return std::nullopt;
    ReportLayout layout;
    for (int column = 0; column < columns; ++column) {
        int width = 0;
        if (!ReadNumber(text, at, width))
            return std::nullopt;
        layout.widths.append(width);
    }
    for (int position = 0; position < shown; ++position) {
        int column = 0;
        if (!ReadNumber(text, at, column))
            return std::nullopt;
        // A repeated column keeps its first position; skipped numbers still use up their place in
        // the count, so shown may end up shorter than announced.
        if (column >= 0 && column < columnCount && !layout.shown.contains(column))
            layout.shown.append(column);
    }
    return layout;
}

} // namespace tw::reports
