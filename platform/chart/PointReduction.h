#pragma once
// Cuts a run of points down to what can show: per pixel column of the plot
// the run's first, lowest, highest and last point, in the run's order. A
// line through those points draws the same pixels as one through all of
// them, so a chart hands its series no more than four points a column.
// Points left and right of the shown X range fall into one column each
// side, which keeps the lines that enter and leave the plot. Pure and
// thread-safe.

#include <QList>
#include <QPointF>

namespace tw::chart {

// Appends the reduced points of the run x[0..count) to `out`; x rises
// through the run. `pixelsPerUnit` is the plot's width over the X range.
void ReducePerColumn(
    const double* x, const double* y, int count, double xMin, double xMax, double pixelsPerUnit, QList<QPointF>& out);

} // namespace tw::chart
