/*
 * Turns a table, or a title with lines of text, into the lines of an export in one of several
 * layouts. BuildTableLines first picks the rows by index, then passes them to the HTML writer, the
 * tab-separated writer or PaddedLines, which lines up columns with spaces and can draw a border.
 * BuildTextLines reuses PaddedLines for a single column headed by the title. Padded output takes
 * two passes, because each column's width must be known before the first line is built. Cells are
 * stored row after row in one list, so the cell of a row and column is at row * columns + column.
 */
#include "console/html/ExportLayouts.h"

#include "common/text/Escaping.h"
#include "platform/codec/CharClass.h"

#include <algorithm>
#include <iterator>

namespace tw::html {

namespace {

// Cuts spaces and tabs only; other white space, such as a line end, stays.
void trimEnd(QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    line.truncate(end);
}

// The columns a text takes in the fixed-width font the exports are read in.
qsizetype columnsOf(const QString& text)
{
    return qsizetype(text::ColumnWidth(text.toStdU32String()));
}

void appendPadded(
    QString& line, const QString& text, qsizetype width, ColumnAlignment alignment, QLatin1StringView separator)
{
    // Padding is counted in display columns, not in characters. A text wider than the column gets
    // no padding and is not shortened.
    const qsizetype pad = std::max<qsizetype>(width - columnsOf(text), 0);
    if (alignment == ColumnAlignment::Right) {
        line.append(QString(pad, u' ')).append(text);
    } else if (alignment == ColumnAlignment::Centre) {
        // An odd remainder goes to the right: a pad of 5 gives 2 spaces before the text and 3
        // after it.
        const qsizetype left = pad / 2;
        line.append(QString(left, u' ')).append(text).append(QString(pad - left, u' '));
    } else {
        line.append(text).append(QString(pad, u' '));
    }
    line.append(separator);
}

QString borderLine(qsizetype length)
{
    // At least one character is needed, as front() and back() may not be called on an empty
    // string. A length of 5 gives "+---+", a length of 1 a single "+".
    QString border(std::max<qsizetype>(length, 1), u'-');
    border.front() = u'+';
    border.back() = u'+';
    return border;
}

// Layouts 0 and 1 over one text per column of every line (header first).
class PaddedLines {
public:
    // Both lists need one entry per column: Line counts by the widths and reads the alignments at
    // the same positions.
    PaddedLines(int layout, QList<qsizetype> widths, QList<ColumnAlignment> alignments)
        : m_border(layout == kSingleColumnBorder)
        , m_widths(std::move(widths))
        , m_alignments(std::move(alignments))
    {
    }

    // Asks textOf for the text of each column by its number. With widths 3 and 2, left-aligned
    // "ab" and "c" give "| ab  | c  |" with a border and "ab  c" without, since trimming stops at
    // the closing bar but otherwise eats the last column's padding.
    template <typename TextOf> QString Line(TextOf textOf) const
    {
        QString line;
        if (m_border)
            line.append(QLatin1StringView("| "));
        const QLatin1StringView separator = m_border ? QLatin1StringView(" | ") : QLatin1StringView(" ");
        for (qsizetype column = 0; column < m_widths.size(); ++column)
            appendPadded(line, textOf(column), m_widths[column], m_alignments[column], separator);
        trimEnd(line);
        return line;
    }

    // Border, header, border, rows, border; or header and rows.
    QStringList Frame(QString header, QStringList rows) const
    {
        if (!m_border) {
            rows.prepend(std::move(header));
            return rows;
        }
        // The header line is already padded to the full widths, so its length fits the rows as
        // well.
        const QString border = borderLine(columnsOf(header));
        QStringList lines;
        lines.reserve(rows.size() + 4);
        lines << border << header << border;
        lines.append(std::move(rows));
        lines << border;
        return lines;
    }

private:
    bool m_border;
    QList<qsizetype> m_widths;
    QList<ColumnAlignment> m_alignments;
};

// A text that holds a comma, a double quote, the tab that separates the
// cells or a line end, or that ends in a blank (which the line's trimming
// would cut), goes in double quotes. The line and paragraph separators count
// as line ends: the preview shows them as such, and the file holds one there.
QString spreadsheetText(const QString& text)
{
    static constexpr char16_t kQuoted[]
        = { u',', u'"', u'\t', u'\n', u'\r', QChar::LineSeparator, QChar::ParagraphSeparator };
    const bool plain = std::none_of(std::begin(kQuoted), std::end(kQuoted), [&text](char16_t c) {
        return text.contains(QChar(c));
    }) && !text.endsWith(u' ');
    if (plain)
        return text;
    // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b". The
    // replacement works on a copy because replace() changes its string in place.
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString escaped(const QString& text)
{
    // The escaping works in place on bytes, hence the way through UTF-8 and back.
    std::string bytes = text.toStdString();
    text::EscapeHtmlText(bytes);
    return QString::fromStdString(bytes);
}

// Column alignments have no effect in this layout; headers and cells are both escaped.
QStringList htmlLines(const ExportTable& table, const QList<qsizetype>& rows)
{
    const qsizetype columns = table.ColumnCount();
    QStringList lines { QStringLiteral("<html>"), QStringLiteral("<body>"), QStringLiteral("<table>") };
    QString header = QStringLiteral("<tr> ");
    for (const QString& text : table.headers)
        header += QStringLiteral("<th>") + escaped(text) + QStringLiteral("</th> ");
    header += QStringLiteral(" </tr>");
    trimEnd(header);
    lines << header;
    for (const qsizetype row : rows) {
        QString line = QStringLiteral("<tr>");
        for (qsizetype column = 0; column < columns; ++column)
            line += QStringLiteral("<td>") + escaped(table.cells[row * columns + column]) + QStringLiteral("</td> ");
        line += QStringLiteral("</tr>");
        trimEnd(line);
        lines << line;
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QStringList tabbedLines(const ExportTable& table, const QList<qsizetype>& rows, bool spreadsheet)
{
    const qsizetype columns = table.ColumnCount();
    const auto textOf = [spreadsheet](const QString& text) { return spreadsheet ? spreadsheetText(text) : text; };
    QStringList lines;
    lines.reserve(rows.size() + 1);
    QString header;
    for (qsizetype column = 0; column < columns; ++column)
        header += (column > 0 ? QStringLiteral("\t") : QString()) + textOf(table.headers[column]);
    trimEnd(header);
    lines << header;
    for (const qsizetype row : rows) {
        QString line;
        for (qsizetype column = 0; column < columns; ++column) {
            if (column > 0)
                line += u'\t';
            line += textOf(table.cells[row * columns + column]);
        }
        // This also drops the tabs of empty cells at the end: "a" followed by two empty cells
        // gives just "a". Blanks inside a quoted spreadsheet text are kept, as the closing quote
        // comes after them.
        trimEnd(line);
        lines << line;
    }
    return lines;
}

} // namespace

ColumnAlignment AlignmentFromCode(unsigned code)
{
    // Any code other than 1 and 2 means left.
    return code == 1 ? ColumnAlignment::Right : code == 2 ? ColumnAlignment::Centre : ColumnAlignment::Left;
}

QStringList BuildTableLines(const ExportTable& table, int layout, bool selectedOnly)
{
    const qsizetype columns = table.ColumnCount();
    const qsizetype rowCount = table.RowCount();
    QList<qsizetype> rows;
    rows.reserve(rowCount);
    // Keeps row numbers rather than texts, in table order.
    for (qsizetype row = 0; row < rowCount; ++row)
        if (!selectedOnly || table.IsSelected(row))
            rows << row;
    if (layout == kHtmlTable)
        return htmlLines(table, rows);
    if (layout == kTabSpaced || layout == kSpreadsheet)
        return tabbedLines(table, rows, layout == kSpreadsheet);

    QList<qsizetype> widths(columns, 0);
    for (qsizetype column = 0; column < columns; ++column)
        widths[column] = columnsOf(table.headers[column]);
    // Rows left out by selectedOnly count too, so the widths don't depend on the selection. With 3
    // columns, index 7 belongs to column 1. Without columns the loop doesn't run, so there is no
    // division by zero.
    for (qsizetype index = 0; index < rowCount * columns; ++index)
        widths[index % columns] = std::max(widths[index % columns], columnsOf(table.cells[index]));
    QList<ColumnAlignment> alignments = table.alignments;
    // Fills up missing alignments with left and drops surplus ones, giving PaddedLines the one
    // entry per column it reads.
    alignments.resize(columns, ColumnAlignment::Left);
    const PaddedLines padded(layout, std::move(widths), std::move(alignments));
    QStringList lines;
    lines.reserve(rows.size());
    for (const qsizetype row : rows)
        lines << padded.Line([&](qsizetype column) -> const QString& { return table.cells[row * columns + column]; });
    return padded.Frame(
        padded.Line([&](qsizetype column) -> const QString& { return table.headers[column]; }), std::move(lines));
}

// The title "Log" over the line "a" gives, with a border, "+-----+", "| Log |", "+-----+", "| a
// |", "+-----+". Without lines, the title still appears.
QStringList BuildTextLines(const QString& title, const QStringList& lines, int layout)
{
    qsizetype width = columnsOf(title);
    for (const QString& line : lines)
        width = std::max(width, columnsOf(line));
    // Every layout but the bordered one falls back to the plain column here, including the HTML
    // and tabbed ones.
    const PaddedLines padded(layout == kSingleColumnBorder ? kSingleColumnBorder : kSingleColumnNoBorder, { width },
        { ColumnAlignment::Left });
    QStringList rows;
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows << padded.Line([&](qsizetype) -> const QString& { return line; });
    return padded.Frame(padded.Line([&](qsizetype) -> const QString& { return title; }), std::move(rows));
}

} // namespace tw::html
