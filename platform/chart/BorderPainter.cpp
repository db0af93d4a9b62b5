/*
 * Paints chart box borders as nested one-pixel rings and works out the room they take. DrawBorder
 * derives a light and a dark shade from the box colour and passes them to Edges, swapping them to
 * turn a raised look into a sunken one. InsideBorder applies the same width rules without
 * painting, so a change to a style's thickness belongs in both.
 */
#include "platform/chart/BorderPainter.h"

#include "platform/chart/ChartTypes.h"

#include <QPainter>

#include <algorithm>

namespace tw::chart {
namespace border_painter {

// Edges `width` pixels wide inside `rect`: top and left in `topLeft`,
// bottom and right in `bottomRight`.
void Edges(QPainter& painter, const QRect& rect, int width, const QColor& topLeft, const QColor& bottomRight)
{
    // Each turn paints one ring a pixel further in, so a width of 0 paints nothing.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        if (r.width() <= 0 || r.height() <= 0)
            return;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        // Painted after the top and left, so the top right and bottom left corners take this
        // colour.
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
}

} // namespace border_painter

const char* BorderStyleName(int style)
{
    static constexpr const char* kNames[kBorderStyleCount]
        = { "None", "3D out", "3D in", "Shadow", "Plain", "Etched in", "Etched out", "Frame in", "Frame out", "Bevel" };
    return style >= 0 && style < kBorderStyleCount ? kNames[style] : "";
}

QRect InsideBorder(const QRect& rect, int style, int width)
{
    if (style <= int(BorderStyle::None) || style >= kBorderStyleCount)
        return rect;
    // Bevel adds a one-pixel black line outside its own rings, so width 3 takes 4 pixels a side.
    const int w = std::max(width, 1) + (style == int(BorderStyle::Bevel) ? 1 : 0);
    return rect.adjusted(w, w, -w, -w);
}

void DrawBorder(QPainter& painter, const QRect& rect, int style, int width, const QColor& boxColour)
{
    using namespace border_painter;
    const int w = std::max(width, 1);
    const QColor light = boxColour.lightness() > 200 ? QColor(Qt::white) : boxColour.lighter(160);
    const QColor dark = boxColour.darker(220);
    const QColor black(Qt::black);
    const int half = std::max(w / 2, 1);
    switch (BorderStyle(style)) {
    case BorderStyle::Out3D:
        Edges(painter, rect, w, light, dark);
        break;
    case BorderStyle::In3D:
        Edges(painter, rect, w, dark, light);
        break;
    case BorderStyle::Shadow:
        Edges(painter, rect, 1, black, black);
        painter.fillRect(QRect(rect.left() + w, rect.bottom() - w + 1, rect.width() - w, w), black);
        painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - w), black);
        break;
    case BorderStyle::Plain:
        Edges(painter, rect, w, black, black);
        break;
    case BorderStyle::EtchedIn:
        Edges(painter, rect, half, dark, light);
        // The inner ring gets the odd pixel: w = 5 splits into 2 and 3, and w = 1 into 1 and 0,
        // leaving only the outer ring.
        Edges(painter, rect.adjusted(half, half, -half, -half), w - half, light, dark);
        break;
    case BorderStyle::EtchedOut:
        Edges(painter, rect, half, light, dark);
        Edges(painter, rect.adjusted(half, half, -half, -half), w - half, dark, light);
        break;
    case BorderStyle::FrameIn:
    case BorderStyle::FrameOut: {
        const bool in = BorderStyle(style) == BorderStyle::FrameIn;
        const int third = std::max(w / 3, 1);
        Edges(painter, rect, third, in ? dark : light, in ? light : dark);
        // With w = 6, third is 2 and the inner ring starts 4 pixels in, so the 2 pixels between
        // keep their old content.
        const QRect inner = rect.adjusted(w - third, w - third, third - w, third - w);
        Edges(painter, inner, third, in ? light : dark, in ? dark : light);
        break;
    }
    case BorderStyle::Bevel:
        Edges(painter, rect, 1, black, black);
        Edges(painter, rect.adjusted(1, 1, -1, -1), w, light, dark.darker(130));
        break;
    case BorderStyle::None:
    default:
        break;
    }
}

} // namespace tw::chart
