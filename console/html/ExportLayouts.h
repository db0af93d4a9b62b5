#pragma once
// The five layouts of exported rows, as pure builders over texts:
//  0 "Single-column, border": cells padded to their column's width and
//    aligned as the column says, "| " before and " | " after each, framed
//    by border lines of '+' and '-' (border, header, border, rows, border);
//  1 "Single-column, no border": the same padding, one blank after each
//    cell, the header then the rows;
//  2 "HTML for Microsoft Office (Excel, Word, ...)": a table of escaped
//    header and cell texts in a minimal page;
//  3 "Multi-column, tab spaced": texts joined by one tab;
//  4 "Multi-column, tab spaced, extra formatting for spreadsheets": the
//    same, a text holding a comma, a double quote, a tab or a line end
//    (a line or paragraph separator too), or ending in a blank, in double
//    quotes with its double quotes doubled.
// A column's width is the longest of its header and of all its cells, over
// all rows, also when only the selected rows are written. Every header and
// row line loses its trailing blanks and tabs. Widths and padding count the
// columns a text takes in a fixed-width font (text::ColumnWidth: a wide
// character two, a combining mark none), as the texts are read in one.
// Thread-safe.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::html {

enum ExportLayout : int {
    kSingleColumnBorder = 0,
    kSingleColumnNoBorder = 1,
    kHtmlTable = 2,
    kTabSpaced = 3,
    kSpreadsheet = 4,
    kLayoutCount = 5,
};

enum class ColumnAlignment { Left, Right, Centre };

// The code of column arrays: 1 right, 2 centre, anything else left.
ColumnAlignment AlignmentFromCode(unsigned code);

// Rows of cell texts under their column headers.
struct ExportTable {
    QStringList headers; // one per column
    QList<ColumnAlignment> alignments; // one per column
    QStringList cells; // row after row, one per column
    QList<bool> selected; // per row; shorter (or empty) means the rest is not selected

    qsizetype ColumnCount() const { return headers.size(); }
    qsizetype RowCount() const { return headers.isEmpty() ? 0 : cells.size() / headers.size(); }
    bool IsSelected(qsizetype row) const { return row < selected.size() && selected[row]; }
};

// The table's lines in the layout (kSingleColumnBorder to kSpreadsheet);
// with `selectedOnly` only the selected rows are written.
QStringList BuildTableLines(const ExportTable& table, int layout, bool selectedOnly);

// Text lines in a single-column layout (kSingleColumnBorder, else without
// border): the title as the header and every line as a row, all left-aligned.
QStringList BuildTextLines(const QString& title, const QStringList& lines, int layout);

} // namespace tw::html
