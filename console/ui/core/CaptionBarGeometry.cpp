/*
 * Computes the rectangles of a docked bar: its frame and sizing edge, buttons, gripper and the
 * sizes it may take. The dock side drives most of it, because the sizing edge lies opposite the
 * docked side and the buttons and gripper run along different axes. During a resize the clamped
 * result of TrackedSize feeds TrackerRect, which moves the edge by the same change in size. The
 * functions keep no state.
 */
#include "console/ui/core/CaptionBarGeometry.h"

#include <algorithm>

namespace tw::ui {
namespace {

constexpr int kButtonSize = 12;
// One pixel more than the button size, which leaves a one-pixel gap between neighbours.
constexpr int kButtonPitch = 13;
constexpr int kStretched = 32767;

// Takes right and bottom as exclusive edges.
QRect fromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

CaptionFrame CaptionFrameFor(DockSide side, QSize windowSize, int edgeWidth)
{
    const int left = 1;
    const int top = 1;
    const int right = windowSize.width() - 1;
    const int bottom = windowSize.height() - 1;
    // The edge's width plus a pixel on either side of it. A bar docked at the top, 200 by 50 with
    // edge width 4, has its edge at y 45 to 48 and a bottom margin of 6.
    const int inset = edgeWidth + 2;
    switch (side) {
    case DockSide::Top:
        return { QMargins(2, 2, 2, inset), fromEdges(left, bottom - edgeWidth, right, bottom) };
    case DockSide::Bottom:
        return { QMargins(2, inset, 2, 2), fromEdges(left, top, right, top + edgeWidth) };
    case DockSide::Left:
        return { QMargins(2, 2, inset, 6), fromEdges(right - edgeWidth, top, right, bottom) };
    case DockSide::Right:
        return { QMargins(inset, 2, 2, 6), fromEdges(left, top, left + edgeWidth, bottom) };
    case DockSide::Floating:
        break;
    }
    return {};
}

std::array<QRect, 5> CaptionButtonRects(DockSide side, int clientWidth)
{
    std::array<QRect, 5> rects {};
    if (side == DockSide::Floating)
        return rects;
    enum { Hide, DockFloat, IconSize, Preferences, Favourites };
    // Here the buttons stack downwards from the top left corner, and Hide and IconSize share the
    // first place.
    if (IsHorzDocked(side)) {
        const QRect first(2, 3, kButtonSize, kButtonSize);
        rects[Hide] = first;
        rects[DockFloat] = first.translated(0, kButtonPitch);
        rects[IconSize] = first;
        rects[Preferences] = first.translated(0, 2 * kButtonPitch);
        rects[Favourites] = first.translated(0, 3 * kButtonPitch);
        return rects;
    }
    // Here the buttons line up from the right, and IconSize and Preferences share a place. For
    // width 200, Hide starts at 182, the shared place at 169, DockFloat at 156 and Favourites at
    // 143.
    const QRect first(clientWidth - 31, 3, kButtonSize, kButtonSize);
    rects[Hide] = first.translated(kButtonPitch, 0);
    rects[DockFloat] = first.translated(-kButtonPitch, 0);
    rects[IconSize] = first;
    rects[Preferences] = first;
    rects[Favourites] = first.translated(-2 * kButtonPitch, 0);
    return rects;
}

std::array<QRect, 2> GripperRects(DockSide side, QRect client, int buttons)
{
    if (side == DockSide::Floating)
        return {};
    const int clientLeft = client.x();
    const int clientTop = client.y();
    const int clientRight = client.x() + client.width();
    const int clientBottom = client.y() + client.height();
    if (IsHorzDocked(side)) {
        const int left = clientLeft + 3 + 1;
        // The gripper starts below the buttons. With three of them and a client 60 high at the
        // origin, it runs from y 46 to 56. When the buttons leave no room the height is zero or
        // less, which QRect counts as empty.
        const QRect bar = fromEdges(left, clientTop + 3 + kButtonPitch * buttons + 4, left + 3, clientBottom - 3 - 1);
        return { bar, bar.translated(4, 0) };
    }
    const int top = clientTop + 4 + 2;
    const QRect bar = fromEdges(clientLeft + 4, top, clientRight - 4 - (kButtonPitch * buttons + 4), top + 3);
    return { bar, bar.translated(0, 4) };
}

QSize TrackedSize(DockSide side, QSize oldSize, QPoint delta, QSize minimum, QSize maximum)
{
    // The edge faces the centre: moving it away from the bar's own side
    // grows a bar docked at the top or left and shrinks one at the bottom or right.
    const bool grows = side == DockSide::Top || side == DockSide::Left;
    // On the right side a width of 100 dragged by -20 becomes 120.
    QSize size = grows ? oldSize + QSize(delta.x(), delta.y()) : oldSize - QSize(delta.x(), delta.y());
    // std::clamp needs its upper bound to be no less than the lower one, so the minimum wins when
    // the maximum is smaller.
    size.setWidth(std::clamp(size.width(), minimum.width(), std::max(minimum.width(), maximum.width())));
    size.setHeight(std::clamp(size.height(), minimum.height(), std::max(minimum.height(), maximum.height())));
    return size;
}

QRect TrackerRect(DockSide side, QRect edge, QSize oldSize, QSize newSize)
{
    QRect rect = edge;
    switch (side) {
    case DockSide::Top:
        rect.translate(0, newSize.height() - oldSize.height());
        break;
    case DockSide::Left:
        rect.translate(newSize.width() - oldSize.width(), 0);
        break;
    case DockSide::Right:
        // A bar on the right grows leftwards: from 100 to 120 the edge moves by -20.
        rect.translate(oldSize.width() - newSize.width(), 0);
        break;
    case DockSide::Bottom:
        rect.translate(0, oldSize.height() - newSize.height());
        break;
    case DockSide::Floating:
        break;
    }
    if (IsVertDocked(side))
        rect.setBottom(rect.bottom() - 4);
    return rect.adjusted(1, 1, -1, -1);
}

QSize MaxDockSize(QSize siteClient, QSize otherBars, QSize own)
{
    // A site 800 wide with 250 in otherBars and 100 in own allows 646.
    return siteClient - otherBars - QSize(4, 4) + own;
}

QSize FixedLayout(bool stretch, bool horizontal, int topDockWidth, int leftDockHeight, QSize sizeHorz, QSize sizeVert)
{
    // Only the length along the dock is set here; the thickness comes from the size stored for
    // that direction. A dock width of 600 gives 604 unless stretched.
    const int width = stretch ? kStretched : topDockWidth + 4;
    const int height = stretch ? kStretched : leftDockHeight + 4;
    return horizontal ? QSize(width, sizeHorz.height()) : QSize(sizeVert.width(), height);
}

} // namespace tw::ui
