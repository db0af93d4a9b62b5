#pragma once
// Drawing helpers of the classic look: solid and dithered fills, embossed
// (disabled) images, transparent blits and 3-D edges in the system colours.
//
// Every helper draws through the caller's painter and leaves its pen,
// brush, composition mode and other state as it found them. UI thread only.

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;
class QWidget;

namespace tw::ui {

// Fills the rectangle with a solid colour.
void FillSolidRect(QPainter& painter, const QRect& rect, const QColor& colour);

// Frames the rectangle one pixel wide: top and left in one colour, right
// and bottom in the other.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Fills the rectangle with the checkerboard of a pressed, checked toolbar
// button: pixels whose coordinates (from the painter's brush origin) add up
// to an even number get the button face, the others the button highlight.
void FillDitheredRect(QPainter& painter, const QRect& rect);

// Draws an image in the disabled look: the highlight colour one pixel right
// and down, the shadow colour at (x, y), wherever the image is not white or
// transparent. With colour set the image's own colours take part bit by bit
// (where the painter supports raster operations).
void DrawEmbossedImage(QPainter& painter, const QImage& image, int x, int y, bool colour);

// Copies the bitmap to (x, y), leaving the destination visible where the
// bitmap has the transparent colour. The bitmap itself is not changed.
void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, const QColor& transparent);

// Edge kinds and sides, as the classic 3-D edge drawing knows them.
enum EdgeBorder : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
};
enum EdgeSides : unsigned { BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF };

// Draws one-pixel edge lines inside the rectangle, only on the sides asked
// for: the outer line on its border and the inner line one pixel in; an
// inner line alone lies on the border.
void DrawEdge(QPainter& painter, const QRect& rect, unsigned edge, unsigned sides);

// Rectangles of a window by kind: the client area in its own coordinates,
// on the screen, the whole window on the screen (frame included), the
// whole window in client coordinates, the whole of its first child window
// on the screen (empty without one).
enum RectKind { ClientRect = 0, ClientRectOnScreen = 1, WindowRect = 2, WindowRectInClient = 3, FirstChildRect = 4 };
QRect GetRectOf(const QWidget& window, int kind);
// Swaps left and right, top and bottom, where they stand reversed.
void NormalizeRect(QRect& rect);

} // namespace tw::ui
