#pragma once
// The contents of one grid: row 0 holds the column headers, column 0 the row
// headers, data cells start at (1, 1). Each cell has a value and, where it
// differs from its column, a style of its own; each column has a base style
// under its cells and the grid a standard style under everything. Rows keep
// their heights, columns their widths and whether they are hidden; covered
// cells join a rectangle into one. While the read-only lock is on, no value,
// style or row changes (ReadOnlyLift opens it for one store).
//
// A plain value whose containers share their data until written, so a copy
// is a cheap snapshot (the undo steps keep two). UI thread only.

#include "console/ui/grid/core/GridStyle.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

namespace tw::grid {

class GridCore {
public:
    static constexpr int kDefaultRowHeight = 20;
    static constexpr int kDefaultColumnWidth = 64;

    GridCore(int rows = 0, int columns = 0);

    // Data rows and columns (row and column 0 not counted).
    int RowCount() const { return int(m_rows.size()) - 1; }
    int ColCount() const { return m_columnCount; }
    void SetRowCount(int rows);
    void SetColCount(int columns);
    // Inserts `count` empty rows before row `before` (1 to RowCount() + 1).
    bool InsertRows(int before, int count);
    // Removes rows `from` to `to` (1-based, inclusive).
    bool RemoveRows(int from, int to);
    bool IsCell(int row, int column) const;

    QString Value(int row, int column) const;
    bool SetValue(int row, int column, const QString& value);
    // The cell's own style (null when it has none).
    const GridStyle* CellStyle(int row, int column) const;
    // Adds the attributes that `style` sets to the cell's own style.
    bool SetStyle(int row, int column, const GridStyle& style);
    // Lets every data cell of the columns inherit the attributes `style`
    // sets, and sets them in the columns' base styles.
    void SetDataStyle(int fromColumn, int toColumn, const GridStyle& style);
    const GridStyle& ColumnBase(int column) const;
    void SetColumnBase(int column, const GridStyle& style);
    const GridStyle& Standard() const { return m_standard; }
    void SetStandard(const GridStyle& style) { m_standard = style; }
    // Standard, then the column's base (data rows only), then the cell's
    // own style, then the value.
    GridStyle Composed(int row, int column) const;

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColWidth(int column) const;
    void SetColWidth(int column, int width);
    bool IsColHidden(int column) const;
    void HideCols(int from, int to, bool hide);

    // Joins the rectangle's cells into its top-left one.
    void SetCoveredCells(int fromRow, int fromColumn, int toRow, int toColumn);
    // The covered range holding the cell; invalid when it is in none.
    QRect CoveredRange(int row, int column) const;

    bool operator==(const GridCore&) const = default;

private:
    struct Row {
        QList<QString> values;
        QHash<int, GridStyle> styles;
        int height = kDefaultRowHeight;
        bool operator==(const Row&) const = default;
    };
    struct Column {
        GridStyle base;
        int width = kDefaultColumnWidth;
        bool hidden = false;
        bool operator==(const Column&) const = default;
    };

    Row NewRow() const;

    QList<Row> m_rows;
    QList<Column> m_columns;
    int m_columnCount = 0;
    GridStyle m_standard;
    QList<QRect> m_covered; // x column, y row
    bool m_readOnly = false;
};

// Lifts the read-only lock for its lifetime and restores it after.
class ReadOnlyLift {
public:
    explicit ReadOnlyLift(GridCore& core)
        : m_core(core)
        , m_was(core.IsReadOnly())
    {
        core.SetReadOnly(false);
    }
    ~ReadOnlyLift() { m_core.SetReadOnly(m_was); }
    ReadOnlyLift(const ReadOnlyLift&) = delete;
    ReadOnlyLift& operator=(const ReadOnlyLift&) = delete;

private:
    GridCore& m_core;
    bool m_was;
};

} // namespace tw::grid
