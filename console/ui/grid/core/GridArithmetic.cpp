/*
 * Stateless calculations for band shading, column widths and keyboard moves between cells. Cells
 * are passed as points with the column in x and the row in y, while the canTake callback takes the
 * row first.
 */
#include "console/ui/grid/core/GridArithmetic.h"

#include <numeric>

namespace tw::grid {

bool IsShadedRow(int row, unsigned rowsPerBand)
{
    if (row < 1 || rowsPerBand == 0)
        return false;
    // With 2 rows per band, rows 1 and 2 give 0 and stay plain, rows 3 and 4 give 1 and are
    // shaded.
    return ((unsigned(row) - 1) / rowsPerBand) % 2 == 1;
}

std::uint32_t BandColour(std::uint32_t colour, std::uint32_t window)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The weighted mean stays within 0 to 255, so no channel spills into the next: 192 over
        // 255 gives (192 + 1530) / 7 = 246.
        const std::uint32_t channel = (((colour >> shift) & 0xFF) + 6 * ((window >> shift) & 0xFF)) / 7;
        result |= channel << shift;
    }
    return result;
}

QList<int> BestFitWidths(const QList<int>& widths, int available)
{
    QList<int> result = widths;
    const int columns = int(widths.size()) - 1;
    const int total = std::accumulate(widths.cbegin(), widths.cend(), 0);
    // This also covers an empty list, and a grid with only the header column, where the division
    // below would be by zero.
    if (columns < 1 || available <= total)
        return result;
    const int share = (available - total) / columns;
    for (int column = 1; column <= columns; ++column)
        result[column] += share;
    // The division may leave a remainder for the last column: widths 20, 50, 50 in 131 have 11 to
    // spare, so each data column gets 5 and the last one 1 more, giving 20, 55, 56.
    const int after = std::accumulate(result.cbegin(), result.cend(), 0);
    if (after < available)
        result[columns] += available - after;
    return result;
}

QPoint NextTabCell(QPoint current, int rows, int columns, const std::function<bool(int row, int column)>& canTake,
    int frozenRows, int frozenColumns)
{
    if (current.x() < 1 || current.y() < 1)
        current = QPoint(1, 1);
    const int row = current.y();
    for (int column = current.x() + 1; column <= columns; ++column)
        if (canTake(row, column))
            return QPoint(current.x() + 1, row);
    if (row < rows) {
        for (int column = 1; column <= columns; ++column)
            if (canTake(row + 1, column))
                return QPoint(column, row + 1);
        return current;
    }
    // From the last row the move wraps to the first cell that isn't frozen: 1 frozen row and 2
    // frozen columns give column 3, row 2.
    return QPoint(frozenColumns + 1, frozenRows + 1);
}

QPoint PreviousTabCell(QPoint current, int rows, int columns, const std::function<bool(int row, int column)>& canTake)
{
    if (current.x() < 1 || current.y() < 1)
        current = QPoint(1, 1);
    const int row = current.y();
    for (int column = current.x() - 1; column >= 1; --column)
        if (canTake(row, column))
            return QPoint(current.x() - 1, row);
    for (int above = row - 1; above >= 1; --above)
        if (canTake(above, current.x())) {
            // The row above is searched from its right end, so the move lands on its last cell
            // that can be taken.
            for (int column = columns; column >= 1; --column)
                if (canTake(row - 1, column))
                    return QPoint(column, row - 1);
            return QPoint(current.x(), row - 1);
        }
    return QPoint(columns, rows);
}

} // namespace tw::grid
