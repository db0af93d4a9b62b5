#pragma once
// COwnGXLinePlotter: the "Line plotter" cell: a strip chart of a display
// value's recent history (PlotterGeometry) in dark green grid lines and
// green sample lines. The history comes from the grid's display source,
// under its cell-pool lock; without a source or a history, only the grid
// lines are drawn.

#include "console/ui/grid/GridCellKind.h"

namespace tw::grid {

class COwnGXLinePlotter : public GridCellKind {
public:
    using GridCellKind::GridCellKind;

    void Paint(QPainter& painter, const QStyleOptionViewItem& option, const GridCellPaint& cell) const override;
};

} // namespace tw::grid
