#pragma once
// CDerivedGridWnd: the console's editing grid, a table view over a
// GridTableModel with one delegate whose registry holds a kind per cell
// control id. It adds to the view: Tab and Shift+Tab moving cell by cell
// and wrapping at the ends; Enter storing the edit and posting command 173
// to the notify window; banded rows and the appearance settings; the
// Resize and Best Fit column sizing and row heights from the texts; the
// Add and Delete row commands, each one undo step; the list of input-field
// definitions its rows stand for, with the row field definition dialog on
// a double-click; and its notifications, registered messages through the
// console's receivers: to the parent window PushButton, MoveCell,
// DoubleClick, DspSelection and GridOutside (posted); to the notify window
// GridButton, GridField, GridEndEditing, GridEndTracking (sent) and
// RunScript (posted). Row and column travel as row << 16 | column.
// Ctrl+C copies the current cell's value, except a password cell's.
// UI thread only.

#include "console/ui/grid/GridCellKind.h"
#include "console/ui/grid/GridServices.h"
#include "console/ui/grid/GridTableModel.h"
#include "console/ui/grid/core/GridAppearance.h"

#include "console/messages/MessageMap.h"
#include "console/scripts/InputField.h"
#include "console/ui/CFontHelper.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QProxyStyle;

namespace tw::ui {
class CommandMap;
}

namespace tw::grid {

class GridItemDelegate;

class CDerivedGridWnd : public QTableView, public GridCellHost {
    Q_OBJECT

public:
    // The command posted to the notify window on Enter.
    static constexpr int kEnterCommand = 173;
    using FontInstalled = std::function<bool(const QString& face)>;

    explicit CDerivedGridWnd(const GridServices& services, QWidget* parent = nullptr);
    ~CDerivedGridWnd() override;

    // GridCellHost
    GridTableModel& Model() const override { return *m_model; }
    QWidget* HostWidget() const override { return const_cast<CDerivedGridWnd*>(this); }
    const GridServices& Services() const override { return m_services; }
    bool IsCurrentCell(int row, int column) const override;
    void CellButtonClicked(int row, int column) override;
    void CellModified(int row, int column) override { OnModifyCell(row, column); }
    void PostRunScript(int row, int column) override;
    QRect CellScreenRect(int row, int column) const override;

    using QAbstractItemView::edit;

    GridItemDelegate& Delegate() const { return *m_delegate; }
    int GetSerial() const { return m_serial; }

    // Set by the owner after creation.
    void SetNotifyWindow(QObject* window, ui::CommandMap* commands = nullptr);
    void SetGridId(int id) { m_gridId = id; }
    int GetGridId() const { return m_gridId; }
    void EnableRowDialog(bool enable) { m_rowDialog = enable; }
    void EnableEditCommands(bool enable) { m_editCommands = enable; }

    // Contents, in grid numbers (data from (1, 1); row 0 and column 0 are
    // the headers).
    void SetRowCount(int rows) { m_model->SetRowCount(rows); }
    void SetColCount(int columns);
    int GetRowCount() const { return m_model->Core().RowCount(); }
    int GetColCount() const { return m_model->Core().ColCount(); }
    bool SetValue(int row, int column, const QString& value) { return m_model->SetValue(row, column, value); }
    QString GetValue(int row, int column) const { return m_model->Core().Value(row, column); }
    bool SetStyle(int row, int column, const GridStyle& style) { return m_model->SetStyle(row, column, style); }
    void SetReadOnly(bool readOnly) { m_model->SetReadOnly(readOnly); }
    bool SetCurrentCell(int row, int column);
    // (column, row) of the current cell; (0, 0) when there is none.
    QPoint CurrentCell() const;

    // Appearance (the "Appearance" dialog's values).
    void ApplyAppearance(bool custom, bool bands, bool gridLines, bool fillBackground, std::uint32_t background,
        std::uint32_t gridLineColour, std::uint32_t textColour, int extraHeight, unsigned rowsPerBand,
        const LOGFONT* font);
    void ApplyAppearance(const GridAppearance& appearance);
    void SetAppearance(const GridAppearance& appearance) { ApplyAppearance(appearance); }
    std::uint32_t GridLineColour() const { return m_gridLineColour; }
    void FitRowHeights(int extra);
    // "Resize": every column's width fitted to its content.
    void ResizeRows(bool includeRowHeaders);
    void SizeColumnsToContents(bool includeRowHeaders) { ResizeRows(includeRowHeaders); }
    // "Best Fit": the same, then the spare client width shared out.
    void ResizeAllRows(bool includeRowHeaders);
    void FitColumnsToWidth(bool includeRowHeaders) { ResizeAllRows(includeRowHeaders); }
    // The width of the row headers as the view lays them out; 0 when hidden.
    int RowHeaderWidth() const;
    // The width the columns may fill: the client area left of a vertical
    // scroll bar, less one pixel.
    int AvailableWidth() const;
    void ReplaceLegacyFont(const FontInstalled& installed = &ui::CFontHelper::IsFontInstalled);
    void MoveToNextCell();
    // Stores the text of the cell being edited, when one is, and ends the edit.
    void CommitCurrentEdit();

    // Row commands.
    void AddRows();
    bool DeleteSelectedRows();
    bool CanUndo() const { return m_editCommands && m_model->UndoStack().canUndo(); }
    bool CanRedo() const { return m_editCommands && m_model->UndoStack().canRedo(); }
    // Stores the cell being edited first, so that its typing is the step undone.
    void Undo()
    {
        CommitCurrentEdit();
        m_model->UndoStack().undo();
    }
    void Redo() { m_model->UndoStack().redo(); }
    unsigned GetSelectedRowCount() const;
    bool HasSelectedRows() const { return GetSelectedRowCount() != 0; }

    // The input-field definitions of the rows: row n stands for entry n - 1.
    bool HasInputFields() const { return m_fields.has_value(); }
    unsigned GetFieldCount() const { return m_fields ? unsigned(m_fields->size()) : 0; }
    const std::vector<scripts::CInputField>* InputFields() const { return m_fields ? &*m_fields : nullptr; }
    void SetInputFields(const std::vector<scripts::CInputField>& fields);
    std::vector<scripts::CInputField> CopyInputFields() const
    {
        return m_fields.value_or(std::vector<scripts::CInputField> {});
    }
    void CopyInputField(unsigned from, unsigned to);
    void InsertInputFields(unsigned position, unsigned count);
    void RemoveInputField(unsigned index);
    void SwapInputFields(unsigned a, unsigned b);
    void SetFieldCode(unsigned index, const QString& code);
    // The names other windows know them by.
    void SetFields(const std::vector<scripts::CInputField>& fields) { SetInputFields(fields); }
    std::vector<scripts::CInputField> GetFields() const { return CopyInputFields(); }
    void InsertFields(unsigned at, unsigned count) { InsertInputFields(at, count); }
    void RemoveField(unsigned index) { RemoveInputField(index); }
    void SwapFields(unsigned a, unsigned b) { SwapInputFields(a, b); }

protected:
    // A cell's text changed by the user (typing, a toggle) or its edit ended.
    virtual void OnCellChanged(int row, int column);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void RegisterCellKinds();
    void PostToParent(shell::RegisteredMessage message, qint64 wParam, qint64 lParam);
    void SendToNotify(shell::RegisteredMessage message, qint64 wParam, qint64 lParam,
        std::unique_ptr<shell::MessageRecord> record = nullptr);
    void PostEnterCommand();
    void OnModifyCell(int row, int column);
    void OnDspEdit(qint64 wParam, qint64 lParam);
    void OnRunScript(qint64 wParam, qint64 lParam);
    void OpenRowDialog(int row);
    void SyncLayoutFromCore();
    void SetGridLineColour(std::uint32_t colour);
    QString CurrentText(int row, int column) const;

    GridServices m_services;
    // Before the children: their construction sends the grid events.
    shell::MessageMap m_messages { this };
    GridTableModel* m_model;
    GridItemDelegate* m_delegate;
    QProxyStyle* m_lineStyle = nullptr;
    bool m_rowDialog = false;
    bool m_editCommands = false;
    int m_serial;
    int m_gridId = 0;
    QPointer<QObject> m_notify;
    ui::CommandMap* m_notifyCommands = nullptr;
    std::optional<std::vector<scripts::CInputField>> m_fields;
    std::uint32_t m_gridLineColour;
    bool m_tracking = false;
};

} // namespace tw::grid
