#pragma once
// One kind of grid cell: how it draws, which editor it opens and what a
// mouse press does in it. The grid's delegate holds one object per kind,
// keyed by control id, and hands each cell to its kind. The kinds reach
// their grid through GridCellHost. UI thread only.

#include "console/ui/grid/core/GridStyle.h"

#include <QModelIndex>
#include <QRect>
#include <QSize>
#include <QStyleOptionViewItem>

class QAbstractItemModel;
class QEvent;
class QPainter;
class QWidget;

namespace tw::grid {

class GridTableModel;
struct GridServices;

class GridCellHost {
public:
    virtual ~GridCellHost() = default;
    virtual GridTableModel& Model() const = 0;
    virtual QWidget* HostWidget() const = 0;
    virtual const GridServices& Services() const = 0;
    virtual bool IsCurrentCell(int row, int column) const = 0;
    virtual bool IsPrinting() const { return false; }
    // The button of a cell was clicked (a push-button cell or a hot spot).
    virtual void CellButtonClicked(int row, int column) = 0;
    // The user changed the cell's value in place (a toggle, a choice).
    virtual void CellModified(int row, int column) = 0;
    // Posts RunScript for the cell to the grid.
    virtual void PostRunScript(int row, int column) = 0;
    // The cell's rectangle in screen co-ordinates.
    virtual QRect CellScreenRect(int row, int column) const = 0;
};

struct GridCellPaint {
    int row = 0;
    int column = 0;
    GridStyle style; // composed, banding applied
    QRect rect;
    bool current = false;
    bool selected = false;
};

class GridCellKind {
public:
    explicit GridCellKind(GridCellHost& host)
        : m_host(host)
    {
    }
    virtual ~GridCellKind() = default;
    GridCellKind(const GridCellKind&) = delete;
    GridCellKind& operator=(const GridCellKind&) = delete;

    // Draws the cell over its background (already filled).
    virtual void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const;
    // The editor of an editable cell; null when the cell takes no typing.
    virtual QWidget* CreateEditor(QWidget* parent, const GridCellPaint& cell) const;
    virtual void SetEditorData(QWidget* editor, const GridCellPaint& cell) const;
    virtual void SetModelData(QWidget* editor, GridTableModel& model, const GridCellPaint& cell) const;
    // A mouse event in the cell; true when the kind took it.
    virtual bool MouseEvent(QEvent* event, const GridCellPaint& cell);
    virtual QSize SizeHint(const QStyleOptionViewItem& option, const GridCellPaint& cell) const;

protected:
    GridCellHost& Host() const { return m_host; }
    // Sets the cell's font and its text colour (the highlighted text's when
    // selected) on the painter.
    void PrepareText(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const;
    // The kit's read-only test: the cell's style or the grid's lock.
    bool IsReadOnly(const GridCellPaint& cell) const;

private:
    GridCellHost& m_host;
};

} // namespace tw::grid
