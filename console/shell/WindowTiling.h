#pragma once
// The arithmetic of tiling document windows in the MDI client area, for
// the window list's "Tile Horizontally" and "Tile Vertically": horizontal
// tiling stacks the windows one above the other, each as wide as the area;
// vertical tiling puts them side by side, each as high as the area. The
// last window takes what the division leaves over. Pure.

#include <QList>
#include <QRect>

namespace tw::shell {

enum class TileDirection { Horizontal, Vertical };

// The rectangles of `count` tiled windows in `area`, in order; empty when
// there are none or the area is empty. A window is never less than one
// pixel in the tiled direction: an area too small for them all gives the
// surplus windows the last pixel row or column.
QList<QRect> TileRectangles(const QRect& area, int count, TileDirection direction);

} // namespace tw::shell
