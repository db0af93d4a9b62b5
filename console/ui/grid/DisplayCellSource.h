#pragma once
// What the plotter cell reads of the display behind a grid: the history of
// a display cell, under the display's cell-pool lock for as long as the
// returned guard lives, and the colours it gives a cell of its own (the
// progress bar takes them). Without a source the plotter draws its grid
// lines only and the bar its colour table.

#include "console/ui/grid/core/CellGeometry.h"

#include <optional>

namespace tw::grid {

class DisplayCellSource {
public:
    virtual ~DisplayCellSource() = default;
    virtual void LockCellPool() = 0;
    virtual void UnlockCellPool() = 0;
    // The history list of the display entry `entry`, column `column` (both
    // 0-based); none when the cell has none.
    virtual std::optional<PlotterHistory> History(int entry, int column) const = 0;
    // The background and text colours (0x00BBGGRR) the display gives the
    // cell of its own; none when it gives it neither.
    struct CellColours {
        std::uint32_t background = 0;
        std::uint32_t text = 0;
    };
    virtual std::optional<CellColours> Colours(int entry, int column) const = 0;
};

} // namespace tw::grid
