/*
 * Works out where a dragged header column would land and the display order that results.
 */
#include "console/ui/core/HeaderReorder.h"

namespace tw::ui {

int HeaderDropPosition(int hitPosition, bool rightOfCentre, int draggedPosition)
{
    if (hitPosition < 0)
        return -1;
    const int position = hitPosition + (rightOfCentre ? 1 : 0);
    return position == draggedPosition || position == draggedPosition + 1 ? -1 : position;
}

QList<int> ReorderAfterDrop(const QList<int>& order, int from, int to)
{
    const int count = static_cast<int>(order.size());
    if (from < 0 || from >= count || to < 0 || to > count)
        return order;
    QList<int> moved;
    moved.reserve(count);
    int next = 0;
    for (int i = 0; i < count; ++i) {
        // The drop position counts the dragged column in its old place, so a move right lands at
        // to - 1: A, B, C, D with from 0 and to 3 becomes B, C, A, D.
        if ((from < to && i == to - 1) || (from >= to && i == to)) {
            moved.append(order.at(from));
            continue;
        }
        if (next == from)
            ++next;
        moved.append(order.at(next++));
    }
    return moved;
}

} // namespace tw::ui
