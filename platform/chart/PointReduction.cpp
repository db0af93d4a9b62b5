/*
 * Walks a run once, groups neighbouring points by the pixel column that Column gives them, and
 * appends up to four points of each group in index order.
 */
#include "platform/chart/PointReduction.h"

#include <cmath>

namespace tw::chart {
namespace point_reduction {

long long Column(double x, double xMin, double xMax, double pixelsPerUnit)
{
    if (x < xMin)
        return -1;
    // One past the column of xMax itself: with 0 to 3600 on 600 pixels, 3600 falls in column 600
    // and 3700 in 601.
    if (x > xMax)
        return (long long)(std::floor((xMax - xMin) * pixelsPerUnit)) + 1;
    return (long long)(std::floor((x - xMin) * pixelsPerUnit));
}

} // namespace point_reduction

void ReducePerColumn(
    const double* x, const double* y, int count, double xMin, double xMax, double pixelsPerUnit, QList<QPointF>& out)
{
    using point_reduction::Column;
    int start = 0;
    while (start < count) {
        const long long column = Column(x[start], xMin, xMax, pixelsPerUnit);
        int end = start + 1;
        int low = start;
        int high = start;
        while (end < count && Column(x[end], xMin, xMax, pixelsPerUnit) == column) {
            // A y of no number compares with none: any other takes its place.
            if (y[end] < y[low] || std::isnan(y[low]))
                low = end;
            if (y[end] > y[high] || std::isnan(y[high]))
                high = end;
            ++end;
        }
        const int last = end - 1;
        out.append(QPointF(x[start], y[start]));
        // Ordered by index, so x keeps rising in the output: y values 3, 9, 1, 4 come out whole,
        // with 9 before 1.
        const int firstExtreme = low < high ? low : high;
        const int secondExtreme = low < high ? high : low;
        // An extreme that is also the first or last point is not added twice: 5, 7, 9 leaves 5 and
        // 9.
        if (firstExtreme != start && firstExtreme != last)
            out.append(QPointF(x[firstExtreme], y[firstExtreme]));
        if (secondExtreme != start && secondExtreme != last && secondExtreme != firstExtreme)
            out.append(QPointF(x[secondExtreme], y[secondExtreme]));
        if (last != start)
            out.append(QPointF(x[last], y[last]));
        start = end;
    }
}

} // namespace tw::chart
