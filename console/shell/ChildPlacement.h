#pragma once
// The arithmetic of placing a document window in the MDI client area: the
// full size ("F&ull Size") and the placement by corner, size in percent and
// cascade step that display requests ask for. `client` is the client area's
// size, `edge` the style's edge width; the space a window may take is the
// area less two edge widths each way. Pure; rectangles are in the client
// area's coordinates, but for the full-screen frame's.

#include <QRect>
#include <QSize>

#include <optional>

namespace tw::shell {

// The corners of PlaceChild.
enum class ChildCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// (0, 0) and the available size; none when the client area is empty.
std::optional<QRect> FullSizeRect(const QSize& client, int edge);

// The window's rectangle: its size the percentages of the available size
// (integer arithmetic; either percentage -1 keeps `current`), placed in the
// corner, then moved down and right by `cascade` caption heights when
// `cascade` is above 0. An unknown corner counts as the top left. None when
// the client area is empty.
std::optional<QRect> PlaceChildRect(const QSize& client, int edge, const QSize& current, int corner, int widthPercent,
    int heightPercent, int cascade, int captionHeight);

// The main frame's rectangle in full-screen mode, in screen coordinates:
// moved and enlarged so that its MDI client, at `client` while the frame is
// at `frame`, covers a screen of size `screen`; the bars around the client
// fall outside the screen.
QRect FullScreenRect(const QRect& frame, const QRect& client, const QSize& screen);

} // namespace tw::shell
