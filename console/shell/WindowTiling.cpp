/*
 * Cuts the area's height or width into `count` strips by whole-number division, each spanning the
 * area the other way.
 */
#include "console/shell/WindowTiling.h"

#include <algorithm>

namespace tw::shell {

QList<QRect> TileRectangles(const QRect& area, int count, TileDirection direction)
{
    QList<QRect> tiles;
    if (count <= 0 || area.isEmpty())
        return tiles;
    const bool horizontal = direction == TileDirection::Horizontal;
    const int length = horizontal ? area.height() : area.width();
    const int step = std::max(length / count, 1);
    tiles.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A height of 100 for three windows gives 33, 33 and 34. With 2 pixels for three, the step
        // is 1 and the third start is held at 1.
        const int start = std::min(i * step, length - 1);
        const int end = i == count - 1 ? length : std::min(start + step, length);
        const int size = std::max(end - start, 1);
        tiles.append(horizontal ? QRect(area.left(), area.top() + start, area.width(), size)
                                : QRect(area.left() + start, area.top(), size, area.height()));
    }
    return tiles;
}

} // namespace tw::shell
