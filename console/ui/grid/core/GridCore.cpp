/*
 * Stores a grid's values, styles, sizes and covered ranges, with the headers at index 0 of the
 * same lists as the data. The header row is always present, and each row's value list and the
 * column list hold one entry more than the column count, which lets the accessors index directly
 * after a range check. Cell styles are kept sparsely by column number and are layered over column
 * and standard styles when a cell is composed. Range checks make out-of-range reads return
 * defaults and out-of-range writes do nothing.
 */
#include "console/ui/grid/core/GridCore.h"

#include <algorithm>

namespace tw::grid {

GridCore::GridCore(int rows, int columns)
{
    // The header row comes first because RowCount() is the list size less one. The columns are set
    // before the rows, so that new rows are created at full width.
    m_rows.append(NewRow());
    SetColCount(columns);
    SetRowCount(rows);
}

GridCore::Row GridCore::NewRow() const
{
    Row row;
    row.values.resize(m_columnCount + 1);
    return row;
}

void GridCore::SetRowCount(int rows)
{
    // A count of 0 still leaves the header row.
    rows = std::max(rows, 0);
    while (RowCount() > rows)
        m_rows.removeLast();
    while (RowCount() < rows)
        m_rows.append(NewRow());
}

void GridCore::SetColCount(int columns)
{
    m_columnCount = std::max(columns, 0);
    m_columns.resize(m_columnCount + 1);
    for (Row& row : m_rows) {
        row.values.resize(m_columnCount + 1);
        // Resizing the values doesn't touch the style hash, so styles of removed columns are
        // dropped here. Otherwise they would reappear when the grid grows again.
        row.styles.removeIf([this](const auto& entry) { return entry.key() > m_columnCount; });
    }
}

bool GridCore::InsertRows(int before, int count)
{
    // Position RowCount() + 1 appends after the last row, and nothing can go before the header
    // row.
    if (m_readOnly || count <= 0 || before < 1 || before > RowCount() + 1)
        return false;
    m_rows.insert(before, count, NewRow());
    return true;
}

bool GridCore::RemoveRows(int from, int to)
{
    if (m_readOnly || from < 1 || to < from || to > RowCount())
        return false;
    // Both ends are included: 2 to 4 removes three rows.
    m_rows.remove(from, to - from + 1);
    return true;
}

bool GridCore::IsCell(int row, int column) const
{
    return row >= 0 && row <= RowCount() && column >= 0 && column <= m_columnCount;
}

QString GridCore::Value(int row, int column) const
{
    return IsCell(row, column) ? m_rows[row].values[column] : QString();
}

bool GridCore::SetValue(int row, int column, const QString& value)
{
    if (m_readOnly || !IsCell(row, column))
        return false;
    m_rows[row].values[column] = value;
    return true;
}

const GridStyle* GridCore::CellStyle(int row, int column) const
{
    if (!IsCell(row, column))
        return nullptr;
    // constFind adds no entry for a cell without a style. The returned pointer leads into the
    // hash, so it must not be kept across changes to the grid.
    const auto it = m_rows[row].styles.constFind(column);
    return it == m_rows[row].styles.cend() ? nullptr : &*it;
}

bool GridCore::SetStyle(int row, int column, const GridStyle& style)
{
    if (m_readOnly || !IsCell(row, column))
        return false;
    GridStyle own = style;
    // A value goes into the row's value list, where Value and Composed read it, and is cleared
    // from the copy so that it isn't stored a second time in the style.
    if (own.value) {
        m_rows[row].values[column] = *own.value;
        own.value.reset();
    }
    // A style that carried just a value creates no hash entry here.
    if (!own.IsEmpty())
        m_rows[row].styles[column].Override(own);
    return true;
}

void GridCore::SetDataStyle(int fromColumn, int toColumn, const GridStyle& style)
{
    fromColumn = std::max(fromColumn, 1);
    toColumn = std::min(toColumn, m_columnCount);
    for (int column = fromColumn; column <= toColumn; ++column)
        m_columns[column].base.Override(style);
    // A cell's own style wins over its column's base, so cells that have one must take the
    // attributes too, or they would keep their old look.
    for (int row = 1; row <= RowCount(); ++row) {
        auto& styles = m_rows[row].styles;
        if (styles.isEmpty())
            continue;
        for (auto it = styles.begin(); it != styles.end(); ++it)
            if (it.key() >= fromColumn && it.key() <= toColumn)
                it->Override(style);
    }
}

const GridStyle& GridCore::ColumnBase(int column) const
{
    // The result is a reference, so an invalid column needs an empty style that outlives the call.
    static const GridStyle kNone;
    return column >= 0 && column <= m_columnCount ? m_columns[column].base : kNone;
}

void GridCore::SetColumnBase(int column, const GridStyle& style)
{
    if (column >= 0 && column <= m_columnCount)
        m_columns[column].base = style;
}

GridStyle GridCore::Composed(int row, int column) const
{
    GridStyle style = m_standard;
    if (!IsCell(row, column))
        return style;
    // Header cells skip the column base and take the standard style plus their own.
    if (row > 0)
        style.Override(m_columns[column].base);
    if (const GridStyle* own = CellStyle(row, column))
        style.Override(*own);
    // Set last, so the stored value replaces one that came from a style layer, even when it is
    // empty.
    style.value = m_rows[row].values[column];
    return style;
}

int GridCore::RowHeight(int row) const
{
    return row >= 0 && row <= RowCount() ? m_rows[row].height : 0;
}

void GridCore::SetRowHeight(int row, int height)
{
    // A negative height is stored as 0.
    if (row >= 0 && row <= RowCount())
        m_rows[row].height = std::max(height, 0);
}

int GridCore::ColWidth(int column) const
{
    return column >= 0 && column <= m_columnCount ? m_columns[column].width : 0;
}

void GridCore::SetColWidth(int column, int width)
{
    if (column >= 0 && column <= m_columnCount)
        m_columns[column].width = std::max(width, 0);
}

bool GridCore::IsColHidden(int column) const
{
    return column >= 0 && column <= m_columnCount && m_columns[column].hidden;
}

void GridCore::HideCols(int from, int to, bool hide)
{
    // The range is cut to the existing columns and may include the header column 0.
    for (int column = std::max(from, 0); column <= std::min(to, m_columnCount); ++column)
        m_columns[column].hidden = hide;
}

void GridCore::SetCoveredCells(int fromRow, int fromColumn, int toRow, int toColumn)
{
    const QRect range(QPoint(fromColumn, fromRow), QPoint(toColumn, toRow));
    // Ranges that touch the new one are dropped first, so stored ranges never overlap and
    // CoveredRange can return its first match. Giving a single cell therefore just dissolves the
    // range around it.
    m_covered.removeIf([&](const QRect& other) { return other.intersects(range); });
    if (range.width() > 1 || range.height() > 1)
        m_covered.append(range);
}

QRect GridCore::CoveredRange(int row, int column) const
{
    for (const QRect& range : m_covered)
        if (range.contains(column, row))
            return range;
    return {};
}

} // namespace tw::grid
