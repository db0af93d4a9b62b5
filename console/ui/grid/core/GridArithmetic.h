#pragma once
// The grid's own arithmetic: banding, the packed cell address of its
// notifications, the Resize and Best Fit widths, the Tab moves and the
// appearance's colours. Pure.

#include <QList>
#include <QPoint>

#include <cstdint>
#include <functional>

namespace tw::grid {

// Whether a data row lies in a shaded band: ((row - 1) / rowsPerBand) odd;
// never with 0 rows per band or for the header row.
bool IsShadedRow(int row, unsigned rowsPerBand);

// Row and column as the notifications carry them: row << 16 | column, the
// column cut to 16 bits.
constexpr std::int64_t PackRowColumn(int row, int column)
{
    return (std::int64_t(std::uint32_t(row)) << 16) | (std::uint32_t(column) & 0xFFFFU);
}

// Per channel (colour + 6 x window) / 7, of two 0x00BBGGRR colours.
std::uint32_t BandColour(std::uint32_t colour, std::uint32_t window);

// Best Fit: `widths` are columns 0 to n after their content fit. When the
// available width exceeds their sum, each of columns 1 to n grows by the
// spare width / n and the last one by what is left; otherwise they stay.
QList<int> BestFitWidths(const QList<int>& widths, int available);

// The current cell after Tab (forward) or Shift+Tab (back) in a grid of
// `rows` x `columns` data cells, starting at `current` (x column, y row;
// (1, 1) when there is none): along the row, then to the next or previous
// row's far end, wrapping from the last cell to the first and back.
// `canTake` says whether a cell can become current; the first cell is the
// top-left one after `frozenRows` and `frozenColumns`.
QPoint NextTabCell(QPoint current, int rows, int columns, const std::function<bool(int row, int column)>& canTake,
    int frozenRows = 0, int frozenColumns = 0);
QPoint PreviousTabCell(QPoint current, int rows, int columns, const std::function<bool(int row, int column)>& canTake);

} // namespace tw::grid
