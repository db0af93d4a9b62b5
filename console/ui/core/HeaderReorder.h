#pragma once
// The arithmetic of dragging a column within a header. Positions are
// display positions; a drop position q places the column before the one
// shown at q, and the column count means after the last. Pure.

#include <QList>

namespace tw::ui {

// The drop position for the pointer over the column shown at hitPosition
// (right of its centre: the next position), or -1 when the dragged column
// at draggedPosition would not move (its own position or the next one).
int HeaderDropPosition(int hitPosition, bool rightOfCentre, int draggedPosition);

// The display order after the column at position from is dropped at
// position to. order holds the column at each display position; an order
// with from or to out of range comes back unchanged.
QList<int> ReorderAfterDrop(const QList<int>& order, int from, int to);

} // namespace tw::ui
