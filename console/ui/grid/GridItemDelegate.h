#pragma once
// The grid's one delegate: fills each cell's background from its composed
// style, frames the current cell with a thin border and hands the rest to
// the cell's kind, found by its control id in the delegate's registry (the
// edit cell for an id without a kind). UI thread only.

#include "console/ui/grid/GridCellKind.h"

#include <QStyledItemDelegate>

#include <map>
#include <memory>

namespace tw::grid {

class GridItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    GridItemDelegate(GridCellHost& host, QObject* parent);
    ~GridItemDelegate() override;

    // Registers the kind under the id; the delegate owns it from then on.
    void Register(int control, std::unique_ptr<GridCellKind> kind);
    GridCellKind* Kind(int control) const;
    GridCellPaint CellOf(const QModelIndex& index, const QRect& rect, bool selected) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    GridCellKind& KindOf(const GridCellPaint& cell) const;

    GridCellHost& m_host;
    std::map<int, std::unique_ptr<GridCellKind>> m_kinds;
};

} // namespace tw::grid
