#pragma once
// The grid's cells as a table model: model row r and column c are the data
// cell (r + 1, c + 1) of the GridCore; row 0 and column 0 are the headers.
// Display and edit texts are the values, RawValueRole the value too; the
// background, text colour, font and alignment come from the composed style,
// and with banding on a data cell's background is the band colour in the
// shaded bands and the window colour elsewhere.
//
// Changes go through the model: rows by begin/end calls, cells with one
// dataChanged per batch. Named steps ("Resize", "DelRows") are one undo
// transaction each on the model's QUndoStack; transactions nest, and only
// the outermost one makes a step. Each value the user edits (EditValue,
// setData) is a step too; values the owner stores (SetValue) are not.
// UI thread only.

#include "console/ui/grid/core/GridCore.h"

#include "console/ui/core/ItemRoles.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QUndoStack>

#include <functional>

namespace tw::grid {

class GridTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        ControlRole = ui::FirstModelRole, // int: the cell kind
        ChoiceListRole, // QString
        ReadOnlyRole, // bool
    };

    explicit GridTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridCore& Core() const { return m_core; }
    // The grid cell of an index, and back.
    static int GridRow(const QModelIndex& index) { return index.row() + 1; }
    static int GridColumn(const QModelIndex& index) { return index.column() + 1; }
    QModelIndex CellIndex(int row, int column) const { return index(row - 1, column - 1); }
    // The composed style of a data cell, banding applied.
    GridStyle CellStyle(int row, int column) const;
    QFont CellFont(const GridStyle& style) const;

    void SetRowCount(int rows);
    void SetColCount(int columns);
    bool InsertRows(int before, int count);
    bool RemoveRows(int from, int to);
    bool SetValue(int row, int column, const QString& value);
    // A value the user typed, chose or toggled: one undo step of its own, or
    // part of the transaction that is open. Storing the value a cell already
    // has makes no step.
    bool EditValue(int row, int column, const QString& value);
    bool SetStyle(int row, int column, const GridStyle& style);
    // Any change of the core (styles of many cells, widths, heights), then
    // one dataChanged over every cell and the headers.
    void Change(const std::function<void(GridCore&)>& change);
    void SetReadOnly(bool readOnly) { m_core.SetReadOnly(readOnly); }
    // What a screen reader reads for the heading of grid column `column`
    // (from 1) while that heading shows no text; the heading shown stays as
    // the core has it.
    void SetSpokenHeading(int column, const QString& text);

    // Banding: on or off, the band colour and the rows per band.
    void SetBanding(bool on, std::uint32_t colour, unsigned rowsPerBand);
    bool IsBanding() const { return m_banding; }
    std::uint32_t BandColour() const { return m_bandColour; }
    unsigned RowsPerBand() const { return m_rowsPerBand; }

    QUndoStack& UndoStack() { return m_undo; }
    void BeginTransaction(const QString& name);
    void EndTransaction();
    // Makes the core equal to the snapshot, rows by begin/end calls.
    void Restore(const GridCore& snapshot);

private:
    void AllChanged();

    GridCore m_core;
    bool m_banding = false;
    std::uint32_t m_bandColour = 0;
    unsigned m_rowsPerBand = 0;
    std::uint32_t m_window;
    QUndoStack m_undo;
    int m_transactionDepth = 0;
    QString m_transactionName;
    GridCore m_before;
    mutable QHash<QString, QFont> m_fonts; // by face and numbers
    QHash<int, QString> m_spokenHeadings; // by grid column
};

} // namespace tw::grid
