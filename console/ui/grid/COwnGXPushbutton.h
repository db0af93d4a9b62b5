#pragma once
// COwnGXPushbutton: a push button over the whole cell, captioned with the
// cell's choice list, drawn by the style: pressed while the left button is
// held in it, the default button when it is the current cell, normal
// otherwise; disabled on a read-only cell. A click reports the cell's
// button to the grid.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class COwnGXPushbutton : public GridCellKind {
public:
    using GridCellKind::GridCellKind;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
    bool MouseEvent(QEvent* event, const GridCellPaint& cell) override;
    QSize SizeHint(const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;

    bool IsPressed(int row, int column) const { return m_pressed && m_row == row && m_column == column; }

private:
    bool m_pressed = false;
    int m_row = 0;
    int m_column = 0;
};

} // namespace tw::grid
