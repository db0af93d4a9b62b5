/*
 * Draws a strip chart in a grid cell: the bounds come from the cell's style, the samples from the
 * grid's display source, and PlotterGeometry turns both into the lines that are then painted.
 */
#include "console/ui/grid/COwnGXLinePlotter.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/DisplayCellSource.h"
#include "console/ui/grid/GridServices.h"

#include "console/scripts/LineValues.h"

#include <QPainter>

namespace tw::grid {

void COwnGXLinePlotter::Paint(QPainter& painter, const QStyleOptionViewItem&, const GridCellPaint& cell) const
{
    const std::int64_t lower = std::int32_t(scripts::LeadingDecimal(cell.style.UserAttribute(kAttrLowerBound)));
    const std::int64_t upper = std::int32_t(scripts::LeadingDecimal(cell.style.UserAttribute(kAttrUpperBound)));
    PlotterHistory history;
    DisplayCellSource* source = Host().Services().displayCells;
    // The pool stays locked from the lookup until the geometry is computed; the painting below
    // needs only the local lines.
    if (source != nullptr)
        source->LockCellPool();
    if (source != nullptr) {
        // The source is asked with row and column one lower than the cell's: cell 3, 2 reads 2, 1.
        if (const auto found = source->History(cell.row - 1, cell.column - 1))
            history = *found;
    }
    const PlotterLines lines = PlotterGeometry(cell.rect, lower, upper, history);
    if (source != nullptr)
        source->UnlockCellPool();
    painter.save();
    painter.setPen(QPen(ui::FromColorRef(kPlotterGridColour), 1));
    for (const int y : lines.horizontal)
        painter.drawLine(cell.rect.left(), y, cell.rect.right(), y);
    for (const int x : lines.vertical)
        painter.drawLine(x, cell.rect.top(), x, cell.rect.bottom());
    painter.setPen(QPen(ui::FromColorRef(kPlotterLineColour), 1));
    painter.drawLines(lines.samples);
    painter.restore();
}

} // namespace tw::grid
