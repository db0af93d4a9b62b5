/*
 * Paints the classic look by reducing images to masks and drawing one-pixel strips, and works out
 * window rectangles in several coordinate systems. An embossed image is first flattened onto
 * white, then blitted twice through its dark parts, once per system colour. The edge functions
 * rely on QRect's inclusive right and bottom, so their lines stay inside the given rectangle.
 * Functions that change the painter's composition mode do so between save and restore, because the
 * blit helper itself ends in source-over mode, whatever was set before.
 */
#include "console/ui/DrawingHelpers.h"

#include "console/ui/SysColor.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace tw::ui {
namespace {

using namespace tw::syscolors;

// The process-wide 8 x 8 checkerboard, made on first use.
const QBrush& ditherBrush()
{
    // The two system colours are read once, on the first call, and stay in the brush for the life
    // of the process.
    static const QBrush brush = [] {
        QImage pattern(8, 8, QImage::Format_RGB32);
        const QRgb face = SysColor(BtnFace).rgb();
        const QRgb highlight = SysColor(BtnHighlight).rgb();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (x + y) % 2 == 0 ? face : highlight);
        }
        return QBrush(pattern);
    }();
    return brush;
}

// The image over white; in the monochrome form every pixel that is not pure
// white turns black.
QImage overWhite(const QImage& image, bool colour)
{
    // Transparent pixels end up white here, and white is what the later blit leaves untouched.
    QImage cell(image.size(), QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        // The block ends the painter before the loop below writes to the image's pixels directly.
        QPainter painter(&cell);
        painter.drawImage(0, 0, image);
    }
    if (!colour) {
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            // The mask drops the unused high byte before the comparison. A light grey of 0xC0C0C0
            // turns black, and only 0xFFFFFF stays white.
            for (int x = 0; x < cell.width(); ++x)
                line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    return cell;
}

// Paints the brush colour where the source is black and keeps the
// destination where it is white: ((brush ^ dest) & source) ^ brush.
void blitThroughSource(QPainter& painter, const QImage& source, const QPoint& at, const QColor& brush)
{
    const QRect target(at, source.size());
    // Take one channel with brush 0x80 and destination 0x35: the first fill gives 0xB5. A black
    // source clears that to 0 and the last fill leaves 0x80, the brush. A white source keeps 0xB5
    // and the last fill restores 0x35. A source of 0xF0 gives 0x30, the high bits from the
    // destination and the low bits from the brush.
    if (painter.paintEngine() != nullptr && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(target, brush);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(at, source);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(target, brush);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // Without raster operations only black and white sources can be drawn.
    QImage mask(source.size(), QImage::Format_ARGB32_Premultiplied);
    // A pixel of 0 is fully transparent, so white source pixels keep the destination. Any other
    // source colour, however light, takes the full brush colour.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            mask.setPixel(x, y, (source.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 0 : brush.rgba());
    }
    painter.drawImage(at, mask);
}

void drawEdgeLine(QPainter& painter, const QRect& r, unsigned sides, const QColor& topLeft, const QColor& bottomRight)
{
    // The order decides the corners: right and bottom are painted last, so with four sides the top
    // right and bottom left corners get the bottomRight colour.
    if ((sides & BF_LEFT) != 0)
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    if ((sides & BF_TOP) != 0)
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    if ((sides & BF_RIGHT) != 0)
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    if ((sides & BF_BOTTOM) != 0)
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

} // namespace

void FillSolidRect(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.fillRect(rect, colour);
}

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    // The top and left lines stop one pixel short, leaving the top right and bottom left corners
    // to the other colour.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
}

void FillDitheredRect(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, ditherBrush());
}

void DrawEmbossedImage(QPainter& painter, const QImage& image, int x, int y, bool colour)
{
    if (image.isNull())
        return;
    const QImage source = overWhite(image, colour);
    painter.save();
    // The highlight goes first so that the shadow image covers it where the two overlap; only the
    // offset rim stays light.
    blitThroughSource(painter, source, QPoint(x + 1, y + 1), SysColor(BtnHighlight));
    blitThroughSource(painter, source, QPoint(x, y), SysColor(BtnShadow));
    painter.restore();
}

void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, const QColor& transparent)
{
    // The conversion gives each pixel an alpha byte to clear, and writing through scanLine
    // detaches the copy, so the caller's bitmap keeps its pixels.
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The comparison ignores alpha, so a pixel matches the key by its red, green and blue alone.
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int row = 0; row < masked.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int column = 0; column < masked.width(); ++column) {
            if ((line[column] & 0xFFFFFF) == key)
                line[column] = 0;
        }
    }
    painter.save();
    // The cleared pixels leave the destination visible only under source-over, so the caller's own
    // mode must not apply here.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(x, y, masked);
    painter.restore();
}

void DrawEdge(QPainter& painter, const QRect& rect, unsigned edge, unsigned sides)
{
    painter.save();
    const QColor light = SysColor(Light3D);
    const QColor highlight = SysColor(BtnHighlight);
    const QColor shadow = SysColor(BtnShadow);
    const QColor dark = SysColor(DkShadow3D);
    QRect inner = rect;
    // When both outer bits are set, raised wins; the inner pair below follows the same rule.
    if ((edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0) {
        if ((edge & BDR_RAISEDOUTER) != 0)
            drawEdgeLine(painter, rect, sides, light, dark);
        else
            drawEdgeLine(painter, rect, sides, shadow, highlight);
        // The inner rectangle shrinks only on sides that got an outer line. A 20 x 10 rectangle at
        // (0, 0) with four sides leaves 18 x 8 at (1, 1); with BF_TOP alone it becomes 20 x 9 at
        // (0, 1), so the inner line keeps the full width.
        inner.adjust((sides & BF_LEFT) != 0 ? 1 : 0, (sides & BF_TOP) != 0 ? 1 : 0, (sides & BF_RIGHT) != 0 ? -1 : 0,
            (sides & BF_BOTTOM) != 0 ? -1 : 0);
    }
    if ((edge & BDR_RAISEDINNER) != 0)
        drawEdgeLine(painter, inner, sides, highlight, shadow);
    else if ((edge & BDR_SUNKENINNER) != 0)
        drawEdgeLine(painter, inner, sides, dark, light);
    painter.restore();
}

QRect GetRectOf(const QWidget& window, int kind)
{
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // A top-level window's frameGeometry is already in screen coordinates, while a child's
    // geometry is relative to its parent, so a child's rectangle is built from its mapped origin.
    const QRect whole = window.isWindow() ? window.frameGeometry() : QRect(origin, window.size());
    switch (kind) {
    case ClientRect:
        return window.rect();
    case ClientRectOnScreen:
        return QRect(origin, window.size());
    case WindowRect:
        return whole;
    case WindowRectInClient:
        // With the frame at (100, 100) and the client origin at (104, 130), the result starts at
        // (-4, -30).
        return whole.translated(-origin);
    case FirstChildRect: {
        const QWidget* child = window.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return child != nullptr ? GetRectOf(*child, WindowRect) : QRect();
    }
    default:
        return {};
    }
}

void NormalizeRect(QRect& rect)
{
    if (rect.left() > rect.right()) {
        // setLeft and setRight each move one edge and keep the other, so the old left must be
        // saved before it is overwritten.
        const int left = rect.left();
        rect.setLeft(rect.right());
        rect.setRight(left);
    }
    if (rect.top() > rect.bottom()) {
        const int top = rect.top();
        rect.setTop(rect.bottom());
        rect.setBottom(top);
    }
}

} // namespace tw::ui
