/*
 * Computes window rectangles from plain sizes; PlaceChildRect builds on the area that FullSizeRect
 * yields, while FullScreenRect works on its own.
 */
#include "console/shell/ChildPlacement.h"

#include <cstdlib>

namespace tw::shell {

std::optional<QRect> FullSizeRect(const QSize& client, int edge)
{
    if (client.width() <= 0 || client.height() <= 0)
        return std::nullopt;
    return QRect(0, 0, client.width() - 2 * edge, client.height() - 2 * edge);
}

std::optional<QRect> PlaceChildRect(const QSize& client, int edge, const QSize& current, int corner, int widthPercent,
    int heightPercent, int cascade, int captionHeight)
{
    const std::optional<QRect> available = FullSizeRect(client, edge);
    if (!available)
        return std::nullopt;
    QSize size = current;
    // A client of 1000 x 800 with edge 2 leaves 996 x 796, so 50 percent each way gives 498 x 398.
    // Bottom right puts that at (498, 398), and cascade 2 with caption height 20 moves it to (538,
    // 438).
    if (widthPercent != -1 && heightPercent != -1)
        size = QSize(widthPercent * available->width() / 100, heightPercent * available->height() / 100);
    const bool right = corner == int(ChildCorner::TopRight) || corner == int(ChildCorner::BottomRight);
    const bool bottom = corner == int(ChildCorner::BottomLeft) || corner == int(ChildCorner::BottomRight);
    QPoint at(right ? available->width() - size.width() : 0, bottom ? available->height() - size.height() : 0);
    if (cascade > 0)
        at += QPoint(cascade * std::abs(captionHeight), cascade * std::abs(captionHeight));
    return QRect(at, size);
}

QRect FullScreenRect(const QRect& frame, const QRect& client, const QSize& screen)
{
    // Frame (100, 100) 800 x 600, client (110, 150) 780 x 540 and screen 1920 x 1080 give (-10,
    // -50) 1940 x 1140.
    return QRect(frame.left() - client.left(), frame.top() - client.top(),
        screen.width() + frame.width() - client.width(), screen.height() + frame.height() - client.height());
}

} // namespace tw::shell
