/*
 * Turns two kinds of source, an item model with its selection or plain column arrays, into the one
 * ExportTable that the layout builders read. Both routes pass the cells, but not the headers,
 * through ExportCellText, which may swap an icon marker for a name. Only the model route can mark
 * rows as selected; a table built from arrays has none.
 */
#include "console/html/ExportSources.h"

#include "console/html/DisplayIconLookup.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace tw::html {

namespace {

const QLatin1StringView kIconPrefix("#BMP(");

ColumnAlignment alignmentOf(const QVariant& role)
{
    // An unset role gives no flags at all, so both tests below fail and the column is
    // left-aligned.
    const Qt::Alignment alignment = role.isValid() ? Qt::Alignment(role.toInt()) : Qt::Alignment();
    if (alignment & Qt::AlignRight)
        return ColumnAlignment::Right;
    if (alignment & Qt::AlignHCenter)
        return ColumnAlignment::Centre;
    return ColumnAlignment::Left;
}

} // namespace

QString ExportCellText(const QString& text, const DisplayIconLookup& icons)
{
    if (!text.startsWith(kIconPrefix))
        return text;
    // Read as a C library would: the leading decimal digits, 0 when none.
    qsizetype end = kIconPrefix.size();
    // At most nine digits are read, so the value stays within 999999999 and fits an int. isDigit
    // also takes digits of other scripts, which the test against 128 keeps out. "#BMP(12)" stops
    // at the parenthesis and gives 12.
    while (end < text.size() && end - kIconPrefix.size() < 9 && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    const int bitmap = QStringView(text).mid(kIconPrefix.size(), end - kIconPrefix.size()).toInt();
    const QString name = icons.FindDisplayIconName(bitmap);
    return name.isEmpty() ? text : name;
}

ExportTable TableFromModel(
    const QAbstractItemModel& model, const QItemSelectionModel* selection, const DisplayIconLookup& icons)
{
    ExportTable table;
    const int columns = model.columnCount();
    const int rows = model.rowCount();
    for (int column = 0; column < columns; ++column) {
        table.headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        table.alignments << alignmentOf(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole));
    }
    // Widened before the product, which could overflow an int in a large grid.
    table.cells.reserve(qsizetype(rows) * columns);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            table.cells << ExportCellText(model.data(model.index(row, column), Qt::DisplayRole).toString(), icons);
    // Row numbers of a selection made on another model, such as a proxy, could mean other rows
    // here, so it is ignored and no row counts as selected.
    if (selection != nullptr && selection->model() == &model && selection->hasSelection()) {
        table.selected.fill(false, rows);
        // A child's row number counts within its parent and would mark an unrelated top-level row.
        for (const QModelIndex& index : selection->selectedRows())
            if (!index.parent().isValid())
                table.selected[index.row()] = true;
    }
    return table;
}

ExportTable TableFromColumns(const QStringList& headers, const QStringList& cells, const QList<unsigned>& alignments,
    const DisplayIconLookup& icons)
{
    ExportTable table;
    table.headers = headers;
    for (qsizetype column = 0; column < headers.size(); ++column)
        table.alignments << AlignmentFromCode(column < alignments.size() ? alignments[column] : 0);
    // The integer division drops an incomplete last row: 8 cells under 3 headers give 8 / 3 * 3 =
    // 6. Without headers the division is not reached.
    const qsizetype count = headers.isEmpty() ? 0 : cells.size() / headers.size() * headers.size();
    table.cells.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        table.cells << ExportCellText(cells[index], icons);
    return table;
}

bool HasSelectedRows(const QItemSelectionModel* selection)
{
    // With only single cells selected, hasSelection is true but selectedRows is empty.
    return selection != nullptr && selection->hasSelection() && !selection->selectedRows().isEmpty();
}

} // namespace tw::html
